/*
 * Works out a month's stock summary per item: brought forward plus received minus dispensed.
 * load() takes the saved lines and adds the active items they lack; recalculate() then fills the
 * figures in three steps, each reading one set for all items and matching it to lines_ by code.
 * The order matters, because the last step settles each line from the income and receipts the
 * first two left there. recalculateItemByItem() applies the same settling rules with queries for
 * one item at a time.
 */
#include "substock/SubStockMonthSummary.h"

#include "stock/ItemDisplayName.h"
#include "substock/HisDispensing.h"
#include "substock/LocalSubStock.h"

#include <QHash>
#include <QSet>

namespace orvane {

namespace {

using localsubstock::kDepartmentId;

// The previous month's saved lines with a balance, the newest summary last
// so that it decides (there is one summary per month and department).
QString previousBalancesSql(const QString& itemFilter)
{
    return QStringLiteral(
               "select d.icode, d.balance from ds_substock_summary_detail d join ds_substock_summary s "
               "on s.substock_summary_code=d.substock_summary_code and s.department_id=d.department_id "
               "where s.department_id=? and s.peroid_year=? and s.peroid_month=? and ifnull(d.balance,0)<>0 "
               "%1 "
               "order by s.date_summary")
        .arg(itemFilter);
}

// Gives the first three parameters of previousBalancesSql(), in its order. Month 1 of 2567 asks
// for month 12 of 2566.
SqlParams previousParams(int year, int month)
{
    const int prevYear = month == 1 ? year - 1 : year;
    const int prevMonth = month == 1 ? 12 : month - 1;
    return {kDepartmentId, QString::number(prevYear), monthText(prevMonth)};
}

// The month's receipt lines of the local sub-stock, over aliases s and d.
QString receiptsSql(const QString& select, const QString& tail)
{
    // The tail follows the where clause directly, so it can be a further "and" condition or a
    // "group by". The date window leaves out its end, so a receipt at the first midnight of the
    // next month counts there.
    return QStringLiteral(
               "select %1 from ds_substockin s join ds_substockin_detail d on "
               "d.ds_substockin_id=s.ds_substockin_id "
               "where s.department_id=? and s.ds_substockin_date>=? and s.ds_substockin_date<? %2")
        .arg(select, tail);
}

QHash<QString, int> intsByItem(const RecordSet& rows)
{
    QHash<QString, int> result;
    for (int r = 0; r < rows.rowCount(); ++r)
        result.insert(rows.valueAt(r, 0).toString(), rows.valueAt(r, 1).toInt());
    return result;
}

// Decides how much of the dispensing counts against the local stock, then sets the balance.
// `monthTotal` is the whole month's dispensing and `fromFirstReceipt` the part since the first
// receipt.
void settle(SubStockSummaryLine& line, int monthTotal, bool received, int fromFirstReceipt)
{
    // With stock brought forward the whole month counts: 10 forward, 5 received and 12 dispensed
    // leave 3.
    if (line.income > 0) {
        line.hosxpOut = monthTotal;
    } else {
        // A negative carry-over is dropped: -4 from last month starts this month at 0.
        line.income = 0;
        // Nothing forward and nothing received means there was no local stock to dispense from, so
        // dispensing is set to 0 and so is the balance.
        if (line.qtyIn <= 0) {
            line.qtyIn = 0;
            line.hosxpOut = 0;
        } else {
            // Without a carry-over, what was dispensed before the first receipt is left out: 30
            // received, 11 dispensed in the month but 8 since the receipt leave 22. A line whose
            // quantity does not come from a receipt of this month has no such date and takes the
            // whole month.
            line.hosxpOut = received ? fromFirstReceipt : monthTotal;
        }
    }
    line.balance = line.income + line.qtyIn - line.hosxpOut;
}

}  // namespace

SubStockMonthSummary::SubStockMonthSummary(DataSource& source, int buddhistYear, int month)
    : source_(source), year_(buddhistYear), month_(month)
{}

void SubStockMonthSummary::load()
{
    const RecordSet saved = source_.getDataSet(
        QStringLiteral("select icode, name, ifnull(income,0), ifnull(qty_in,0), ifnull(hosxp_out,0), "
                       "ifnull(balance,0) from ds_substock_summary_detail "
                       "where substock_summary_code=? and department_id=? order by name, icode"),
        {code(), kDepartmentId});
    // Cleared first, so that loading again does not double the lines.
    lines_.clear();
    lines_.reserve(std::size_t(saved.rowCount()));
    for (int r = 0; r < saved.rowCount(); ++r)
        lines_.push_back({saved.valueAt(r, 0).toString(), saved.valueAt(r, 1).toString(),
                          saved.valueAt(r, 2).toInt(), saved.valueAt(r, 3).toInt(),
                          saved.valueAt(r, 4).toInt(), saved.valueAt(r, 5).toInt()});
    // Items that have become active since the summary was saved are added after the saved lines.
    createLines();
}

void SubStockMonthSummary::createLines()
{
    QSet<QString> have;
    for (const SubStockSummaryLine& line : lines_)
        have.insert(line.icode);
    // One item can have several ds_subproduct rows; grouping gives each code once, with the first
    // of its names in sort order.
    const RecordSet items = source_.getDataSet(
        QStringLiteral("select a.icode, min(%1) as name from ds_subproduct a "
                       "where a.department_id=? and a.istatus=\"Y\" group by a.icode order by name")
            .arg(itemDisplayNameSql(QStringLiteral("a"))),
        {kDepartmentId});
    for (int r = 0; r < items.rowCount(); ++r) {
        const QString icode = items.valueAt(r, 0).toString();
        if (!have.contains(icode))
            lines_.push_back({icode, items.valueAt(r, 1).toString()});
    }
}

void SubStockMonthSummary::bringForward()
{
    const RecordSet previous = source_.getDataSet(previousBalancesSql({}), previousParams(year_, month_));
    const QHash<QString, int> balances = intsByItem(previous);  // the last row of an item wins
    for (SubStockSummaryLine& line : lines_) {
        const auto it = balances.constFind(line.icode);
        // Lines without a previous balance keep the income they already have, such as a saved one;
        // receive() treats the quantity in the same way.
        if (it != balances.cend())
            line.income = it.value();
    }
}

void SubStockMonthSummary::receive()
{
    const MonthWindow w = window();
    const QHash<QString, int> received = intsByItem(source_.getDataSet(
        receiptsSql(QStringLiteral("d.icode, sum(ifnull(d.qty_in,0))"), QStringLiteral("group by d.icode")),
        {kDepartmentId, w.begin, w.end}));
    for (SubStockSummaryLine& line : lines_) {
        const auto it = received.constFind(line.icode);
        if (it != received.cend())
            line.qtyIn = it.value();
    }
}

void SubStockMonthSummary::dispense()
{
    const MonthWindow w = window();
    const RecordSet firsts = source_.getDataSet(receiptsSql(QStringLiteral("distinct d.icode"), {}),
                                                {kDepartmentId, w.begin, w.end});
    QSet<QString> received;
    for (int r = 0; r < firsts.rowCount(); ++r)
        received.insert(firsts.valueAt(r, 0).toString());
    // One pass over the month's dispensing: each item's total, and its part
    // from the item's first receipt of the month on.
    SqlParams params{kDepartmentId, w.begin, w.end};
    // `params` already holds the three values of the receipt subquery, which stands before the
    // period condition in the statement, so the condition's own values have to come after them.
    const QString period = hisdispensing::inPeriodSql(w.begin, w.end, params);
    // An item without a receipt has a null first_in; the comparison is then not true and its
    // second sum is 0.
    const RecordSet totals = source_.getDataSet(
        QStringLiteral(
            "select o.icode, sum(o.qty), sum(if(%3>=f.first_in, o.qty, 0)) from opitemrece o "
            "left join (%1) f on f.icode=o.icode where o.icode is not null and %2 group by o.icode")
            .arg(receiptsSql(QStringLiteral("d.icode, min(s.ds_substockin_date) as first_in"),
                             QStringLiteral("group by d.icode")),
                 period, hisdispensing::momentSql()),
        params);
    QHash<QString, std::pair<int, int>> dispensed;
    for (int r = 0; r < totals.rowCount(); ++r)
        dispensed.insert(totals.valueAt(r, 0).toString(),
                         {totals.valueAt(r, 1).toInt(), totals.valueAt(r, 2).toInt()});
    for (SubStockSummaryLine& line : lines_) {
        // An item with no dispensing in the month gets the default pair, 0 and 0.
        const auto [monthTotal, fromFirst] = dispensed.value(line.icode);
        settle(line, monthTotal, received.contains(line.icode), fromFirst);
    }
}

void SubStockMonthSummary::recalculate()
{
    bringForward();
    receive();
    dispense();
}

void recalculateItemByItem(DataSource& source, int buddhistYear, int month,
                           std::vector<SubStockSummaryLine>& lines)
{
    const MonthWindow w = MonthWindow::ofBuddhist(buddhistYear, month);
    // Each line costs up to three queries, where recalculate() reads its sets once for all lines.
    for (SubStockSummaryLine& line : lines) {
        SqlParams previous = previousParams(buddhistYear, month);
        previous << line.icode;
        const RecordSet balance =
            source.getDataSet(previousBalancesSql(QStringLiteral("and d.icode=?")), previous);
        // Rows are sorted by summary date, so the last one is the newest.
        if (!balance.isEmpty())
            line.income = balance.valueAt(balance.rowCount() - 1, 1).toInt();

        const RecordSet receipts = source.getDataSet(
            receiptsSql(QStringLiteral("count(*), sum(ifnull(d.qty_in,0)), min(s.ds_substockin_date)"),
                        QStringLiteral("and d.icode=?")),
            {kDepartmentId, w.begin, w.end, line.icode});
        const bool received = receipts.valueAt(0, 0).toInt() > 0;
        // The aggregate gives a row even without receipts, with a null sum; the count keeps that
        // from overwriting the line's quantity with 0.
        if (received)
            line.qtyIn = receipts.valueAt(0, 1).toInt();

        // The outcome is already known to be 0, so the dispensing is not read.
        if (line.income <= 0 && line.qtyIn <= 0) {
            settle(line, 0, received, 0);
            continue;
        }
        // Picks the start that settle() would count from: the first receipt when nothing came
        // forward, else the start of the month. One total can therefore stand for both of its
        // dispensing arguments.
        const QDateTime from = line.income <= 0 && received ? receipts.valueAt(0, 2).toDateTime() : w.begin;
        const int dispensed = hisdispensing::total(source, line.icode, from, w.end);
        settle(line, dispensed, received, dispensed);
    }
}

}  // namespace orvane
