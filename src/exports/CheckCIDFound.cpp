/*
 * Loads a workbook's first sheet into a record set with a mark beside each row, then looks its
 * numbers up in the `person` table. openFile() builds and stores the sheet, and findCids() works
 * on whichever sheet is held, so a file has to be opened first. The mark is for the reader of the
 * grid: the lookup does not consult it, and a number marked invalid is still searched for.
 */
#include "exports/CheckCIDFound.h"

#include "core/util/BusyGuard.h"
#include "exports/ThaiCitizenId.h"
#include "exports/XlsxReader.h"

namespace orvane {

const QString CheckCIDFound::kMarkField = QStringLiteral("ตรวจเลข");
const QString CheckCIDFound::kInvalid = QStringLiteral("เลขไม่ถูกต้อง");

namespace {

const QString kCid = QStringLiteral("cid");

FieldDef textField(const QString& name)
{
    FieldDef field;
    field.name = name;
    field.type = FieldType::String;
    field.size = 255;
    return field;
}

}  // namespace

CheckCIDFound::CheckCIDFound(DataSource& his, UiServices& ui) : his_(his), ui_(ui) {}

// The new sheet is built in a local and moved into sheet_ at the end, so a read that throws leaves
// the previous sheet in place.
void CheckCIDFound::openFile(const QString& path)
{
    BusyGuard busy(ui_);
    const SheetRows read = readFirstSheet(path);
    std::vector<FieldDef> fields;
    for (const QString& header : read.headers)
        fields.push_back(textField(header));
    fields.push_back(textField(kMarkField));
    RecordSet sheet(std::move(fields));
    // The first header equal to "cid" in any letter case wins; -1 means no such column, and then
    // no row is marked.
    int cid = -1;
    for (int c = 0; c < read.headers.size() && cid < 0; ++c)
        if (read.headers[c].compare(kCid, Qt::CaseInsensitive) == 0)
            cid = c;
    // Values go in by position, so a row must be as wide as the headers for the mark to land in
    // the last field.
    for (const QStringList& row : read.rows) {
        std::vector<QVariant> values(row.cbegin(), row.cend());
        const bool invalid = cid >= 0 && !isValidThaiCitizenId(row[cid].trimmed());
        values.push_back(invalid ? QVariant(kInvalid) : QVariant());
        sheet.appendRow(values, false);
    }
    sheet_ = std::move(sheet);
}

QStringList CheckCIDFound::findCids()
{
    QStringList found;
    const int cid = sheet_.fieldIndex(kCid);
    if (cid < 0)
        return found;
    BusyGuard busy(ui_);
    for (int r = 0; r < sheet_.rowCount(); ++r) {
        const QString number = sheet_.valueAt(r, cid).toString().trimmed();
        // Blank cells cost no query.
        if (number.isEmpty())
            continue;
        const RecordSet hit =
            his_.getDataSet(QStringLiteral("select cid from person where cid = ?"), {number});
        // A number that stands on two rows is looked up and listed twice.
        if (!hit.isEmpty())
            found << hit.valueAt(0, 0).toString();
        ui_.processEvents();
    }
    return found;
}

}  // namespace orvane
