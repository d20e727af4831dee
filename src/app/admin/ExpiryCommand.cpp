/*
 * Prints the stock lots near expiry, one line per item followed by one line per lot. The options
 * are taken out of a copy of the arguments first, so a leftover argument or a negative month count
 * stops the run before the database is opened. The items and each item's lots are then queried
 * with the same month window and store, which keeps the two levels of the listing in step.
 */
#include "ExpiryCommand.h"

#include "AdminDatabase.h"
#include "CommandLine.h"
#include "core/db/MysqlSession.h"
#include "core/source/LocalSource.h"
#include "core/util/Settings.h"
#include "core/util/ThaiCalendar.h"
#include "stock/ExpireAlert.h"

#include <iostream>

namespace orvane::admin {

namespace {

// dd/mm/BE-yyyy, as the windows show dates.
std::string thaiDate(const QDate& date)
{
    // Day and month are padded to two digits and the year is converted, so 5 March 2024 prints as
    // 05/03/2567.
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(buddhistYear(date.year()))
        .toStdString();
}

int configuredMonths()
{
    bool ok = false;
    const int months =
        Settings(Settings::defaultFilePath()).value(QStringLiteral("Q"), ExpireAlert::kSettingKey).toInt(&ok);
    // A setting that is missing or not a number leaves ok false, and a negative one fails the
    // range test; both give the default. A stored 0 is valid and is kept.
    return ok && months >= 0 ? months : ExpireAlert::kDefaultMonths;
}

}  // namespace

int runExpiry(const Args& input)
{
    Args args = input;
    const std::optional<qint64> months = takeWholeNumber(args, "months");
    const qint64 store = takeWholeNumber(args, "store").value_or(0);
    const MysqlParams params = connectionFromSettings(args);
    expectPositional(args, 0);
    if (months && *months < 0)
        throw UsageError("--months is 0 or more");
    // The test is on presence, not value: --months 0 wins over the setting, which is read only
    // when the option is absent.
    const int within = months ? int(*months) : configuredMonths();

    MysqlSession session;
    session.open(params);
    LocalSource source(session);
    const ExpireAlert alert(source);
    const RecordSet items = alert.items(within, store);
    std::cout << "รายการไกล้หมดอายุ (ภายใน " << within << " เดือน): " << items.rowCount() << '\n';
    for (int r = 0; r < items.rowCount(); ++r) {
        const QString icode = items.valueAt(r, items.fieldIndex(u"icode")).toString();
        std::cout << items.valueAt(r, items.fieldIndex(u"name")).toString().toStdString()
                  << "\tจำนวน(รายการ) " << items.valueAt(r, items.fieldIndex(u"lots")).toInt() << '\n';
        const RecordSet lots = alert.lots(icode, within, store);
        // Lot columns are read by position, so this depends on the order of the lots query: 1 is
        // the lot, 2 the expiry date, 3 the quantity left and 4 the "Y" mark of an expired lot.
        for (int l = 0; l < lots.rowCount(); ++l)
            std::cout << "  " << lots.valueAt(l, 0).toString().toStdString() << "\tLot "
                      << lots.valueAt(l, 1).toString().toStdString() << "\t"
                      << thaiDate(lots.valueAt(l, 2).toDate()) << "\tคงเหลือ " << lots.valueAt(l, 3).toInt()
                      << (lots.valueAt(l, 4).toString() == u"Y" ? "\tหมดอายุแล้ว" : "") << '\n';
    }
    return 0;
}

}  // namespace orvane::admin
