/*
 * Writes rows straight into the sub-stock and HIS tables so that tests start from known stock
 * without going through the classes they check. Items come first in the tests, followed by
 * receipts, dispensings and saved summaries in whatever mix a case needs. Receipts and dispensings
 * draw their keys from counters in the fixture, so a test can add several without choosing ids.
 */
#pragma once

#include "LocalDatabase.h"

#include <QDateTime>

namespace orvane::test {

// Small builders of the local sub-stock's data (department 1) on a test
// database with the HIS fixture: items, receipts, dispensing, saved
// summaries and card lines.
class SubStockFixture {
public:
    explicit SubStockFixture(LocalDatabase& db) : db_(db) {}

    void item(const QString& icode, const QString& name) const
    {
        // The item goes into the sub-stock's own list as well as s_drugitems and drugitems, under
        // the same code and name.
        db_.source().getDataSet(
            "insert into ds_subproduct (icode, department_id, name, strength, units, istatus) "
            "values (?, 1, ?, \"500 mg\", \"tab\", \"Y\")",
            {icode, name});
        db_.source().getDataSet(
            "insert into s_drugitems (icode, name, strength, units, istatus) values (?, ?, \"500 mg\", "
            "\"tab\", \"Y\")",
            {icode, name});
        db_.source().getDataSet("insert into drugitems (icode, name, istatus) values (?, ?, \"Y\")",
                                {icode, name});
    }

    // One receipt of one line; returns the line's id.
    qint64 receipt(const QString& icode, int qty, const QDateTime& at,
                   const QString& lotNo = QStringLiteral("L1"), int freeQty = 0, qint64 department = 1)
    {
        // The number serves as the key of both the header and its single line, so the returned id
        // fits either table.
        const qint64 id = ++receipts_;
        db_.source().getDataSet(
            "insert into ds_substockin (ds_substockin_id, ds_substockin_date, department_id, warehouse_id, "
            "ds_doc_no) "
            "values (?, ?, ?, 1, ?)",
            {id, at, department, QStringLiteral("INV-%1").arg(id)});
        // The price is 10 for each paid unit; free units add nothing to sum_price, and in_price
        // stays 10 whatever freeQty is.
        db_.source().getDataSet(
            "insert into ds_substockin_detail (ds_substockin_detail_id, ds_substockin_id, icode, qty_in, "
            "qty_free, "
            "sum_price, in_price, expire_date, lot_no) values (?, ?, ?, ?, ?, ?, 10, ?, ?)",
            {id, id, icode, qty, freeQty, qty * 10.0, at.date().addYears(2), lotNo});
        return id;
    }

    // The expiry the receipt builder gives a line received at `at`.
    static QDate receiptExpiry(const QDateTime& at) { return at.date().addYears(2); }

    // One dispensing; with `rxTime` the HIS recorded rxdate/rxtime, else
    // only vstdate/vsttime.
    void dispensing(const QString& icode, int qty, const QDateTime& at, bool rxTime = true)
    {
        const int n = ++dispensings_;
        // With rxTime the visit is put at 08:00 on the day before `at`, so a reader that goes by
        // the visit date gets the wrong day. Dispensing at 00:00 on 1 April, for instance, has a
        // visit on 31 March. Without rxTime the rx columns are null and the visit carries `at`
        // itself.
        db_.source().getDataSet(
            "insert into opitemrece (hos_guid, hn, vn, icode, qty, vstdate, vsttime, rxdate, rxtime, staff) "
            "values (?, \"000000001\", ?, ?, ?, ?, ?, ?, ?, \"somsri\")",
            {QStringLiteral("G%1").arg(n), QStringLiteral("V%1").arg(n), icode, qty,
             rxTime ? at.date().addDays(-1) : at.date(), rxTime ? QTime(8, 0) : at.time(),
             rxTime ? QVariant(at.date()) : QVariant(), rxTime ? QVariant(at.time()) : QVariant()});
    }

    // A saved month summary of department 1 with one line per (icode, balance).
    void summary(int year, int month, const std::vector<std::pair<QString, int>>& balances,
                 const QString& lock = QStringLiteral("N"))
    {
        // Year 2567 and month 2 give 25670228. The day is 28 in every month, so it need not be the
        // month's last day.
        const QString code =
            QStringLiteral("%1%2").arg(year).arg(month, 2, 10, QLatin1Char('0')) + QStringLiteral("28");
        db_.source().getDataSet(
            "insert into ds_substock_summary (substock_summary_code, department_id, peroid_year, "
            "peroid_month, "
            "date_summary, time_summary, `lock`) values (?, 1, ?, ?, ?, \"23:59:59\", ?)",
            {code, QString::number(year), QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')),
             QDate(year - 543, month, 28), lock});
        for (const auto& [icode, balance] : balances)
            db_.source().getDataSet(
                "insert into ds_substock_summary_detail (substock_summary_code, department_id, icode, name, "
                "balance) "
                "values (?, 1, ?, ?, ?)",
                {code, icode, icode, balance});
    }

private:
    LocalDatabase& db_;
    // Both counters start at 0 in each fixture, so a second fixture on the same database would
    // hand out the same keys again.
    qint64 receipts_ = 0;
    int dispensings_ = 0;
};

}  // namespace orvane::test
