/*
 * Composes a patient's address from one patient row and up to three lookups in thaiaddress. The
 * first query gives the house, village and road texts and three area codes; each area is then
 * looked up by its own code together with those of the larger areas around it, with codetype
 * selecting the level.
 */
#include "core/scripthost/PatientAddress.h"

#include "core/source/DataSource.h"

namespace orvane {

namespace {

const QString kUnknown = QStringLiteral("Unknown");

// where must be fixed SQL with one ? for each entry of params; it is joined into the statement as
// it is.
QString addressName(DataSource& source, const QString& where, const SqlParams& params)
{
    const RecordSet rows = source.getDataSet(
        QStringLiteral("select name from thaiaddress where ") + where + QStringLiteral(" limit 1"), params);
    return rows.isEmpty() ? kUnknown : rows.asString(0);
}

}  // namespace

QString patientAddress(DataSource& source, const QString& hn)
{
    const RecordSet patient = source.getDataSet(
        QStringLiteral("select addrpart, road, moopart, tmbpart, amppart, chwpart from patient where hn = ?"),
        {hn});
    if (patient.isEmpty())
        return {};
    const QString addrpart = patient.asString(0);
    const QString road = patient.asString(1).trimmed();
    const QString moopart = patient.asString(2);
    const QString tmb = patient.asString(3);
    const QString amp = patient.asString(4);
    const QString chw = patient.asString(5);

    // A blank road drops its label too; the village label is written even when moopart is empty.
    const QString roadPart = road.isEmpty() ? QString() : QStringLiteral(" ถนน") + road;
    const QString start = addrpart + QStringLiteral(" หมู่ ") + moopart;

    // The sub-district lookup is skipped when one of the codes contains a space or tmb is not two
    // characters long: "01", "02", "10" pass, but a tmb of "1" gives Unknown.
    const bool codesComplete = !(tmb + amp + chw).contains(QLatin1Char(' ')) && tmb.size() == 2;
    const QString subDistrict =
        codesComplete
            ? addressName(source,
                          QStringLiteral("tmbpart = ? and amppart = ? and chwpart = ? and codetype = '3'"),
                          {tmb, amp, chw})
            : kUnknown;
    const QString district =
        addressName(source, QStringLiteral("amppart = ? and chwpart = ? and codetype = '2'"), {amp, chw});
    const QString province = addressName(source, QStringLiteral("chwpart = ? and codetype = '1'"), {chw});

    const bool bangkok = chw == QLatin1String("10");
    return start + roadPart + (bangkok ? QStringLiteral(" แขวง") : QStringLiteral(" ตำบล")) + subDistrict +
           (bangkok ? QStringLiteral(" เขต") : QStringLiteral(" อำเภอ")) + district +
           QStringLiteral(" จังหวัด") + province;
}

}  // namespace orvane
