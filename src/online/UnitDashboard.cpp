/*
 * Computes a department's five work counts and its dispensing chart from SQL run through dw_,
 * keeping no results between calls. counts() fills an array indexed by Count, partly through the
 * private helpers, and the captions and commands are looked up by the same index. The two stock
 * counts share a subquery that finds the latest summary of an item. Periods are handled as text of
 * Buddhist year and month, so the C++ side and the SQL must build that text alike.
 */
#include "online/UnitDashboard.h"

#include "core/util/ThaiCalendar.h"
#include "stock/ItemDisplayName.h"
#include "online/SummaryBalance.h"

#include <QHash>

#include <algorithm>

namespace orvane {

namespace {

// The text is UTF-8 for the Thai captions, while the commands are plain ASCII ids; caption() and
// commandId() convert them accordingly.
struct CountRow {
    const char* caption;
    const char* command;
};

// One row per count: what the dashboard says and the window it opens.
constexpr CountRow kCounts[UnitDashboard::CountKinds] = {
    {"สินค้าถึงจุดสั่งซื้อ (ต่ำกว่า MIN)", "DwPrList"}, {"Lot ใกล้หมดอายุใน 3 เดือน", "DwSummary"},
    {"เดือนที่ยังไม่สรุปยอด", "DwSummary"},         {"ใบเบิกรอ รพ. จ่าย", "DwPrList"},
    {"ใบจ่ายรอรับเข้าคลัง", "DwSubStockInList"},
};

// Must give the same text as concat(peroid_year,peroid_month) in the queries, because dispensing()
// matches the two as strings. December 2023 gives "256612".
QString periodOf(const QDate& date)
{
    return buddhistYearText(date) + monthText(date.month());
}

// Each item's latest summary of the department, as the alias "l" of
// (icode, substock_summary_code).
const QString kLatestSummaryOfItem = QStringLiteral(
    "(select icode,substock_summary_code from ("
    " select d.icode,d.substock_summary_code,row_number() over (partition by d.icode"
    " order by h.peroid_year desc,h.peroid_month desc) as rn"
    " from ds_substock_summary_detail d join ds_substock_summary h"
    " on h.substock_summary_code=d.substock_summary_code and h.department_id=d.department_id"
    " where d.department_id=? group by d.icode,d.substock_summary_code,h.peroid_year,h.peroid_month) x"
    " where rn=1) l");

}  // namespace

// The count indexes kCounts directly, so the rows there must stay in the order of the enum.
// CountKinds is the array size and not a valid argument.
QString UnitDashboard::caption(Count count)
{
    return QString::fromUtf8(kCounts[count].caption);
}

QString UnitDashboard::commandId(Count count)
{
    return QString::fromLatin1(kCounts[count].command);
}

// The latest summary has one detail line per lot, so the inner query sums them by item before
// comparing with item_min. The left join keeps items without any summary, whose null balance
// becomes 0. The three parameters are, in order, those of the subquery, the detail join and the
// outer filter.
int UnitDashboard::belowMinimum()
{
    return int(dw_.sqlInteger(
        QStringLiteral("select count(*) from ds_subproduct s left join ("
                       " select d.icode,%1 as balance from %2"
                       " join ds_substock_summary_detail d on d.icode=l.icode"
                       " and d.substock_summary_code=l.substock_summary_code and d.department_id=?"
                       " group by d.icode) b on b.icode=s.icode"
                       " where s.department_id=? and s.istatus=\"Y\" and s.item_min>0"
                       " and ifnull(b.balance,0)<=s.item_min")
            .arg(summaryBalanceSql(), kLatestSummaryOfItem),
        {departmentId_, departmentId_, departmentId_}));
}

// Counts lots, not items: two lots of one item that both expire soon count as 2. A lot with 10
// brought in, 5 received, 3 dispensed and 12 issued has a balance of 0 and is left out.
// addMonths() clamps to the month's end, so 30 November looks ahead to the last day of February.
int UnitDashboard::expiringLots(const QDate& today)
{
    return int(dw_.sqlInteger(
        QStringLiteral(
            "select count(*) from %1"
            " join ds_substock_summary_detail d on d.icode=l.icode"
            " and d.substock_summary_code=l.substock_summary_code and d.department_id=?"
            " where d.expire_date is not null and d.expire_date<=?"
            " and ifnull(d.income,0)+ifnull(d.qty_in,0)-ifnull(d.hosxp_out,0)-ifnull(d.qty_out,0)>0")
            .arg(kLatestSummaryOfItem),
        {departmentId_, departmentId_, today.addMonths(3)}));
}

int UnitDashboard::monthsNotClosed(const QDate& today)
{
    // Both ends of the count are first days of a month, so stepping by addMonths(1) lands on
    // lastMonth exactly.
    const QDate lastMonth = QDate(today.year(), today.month(), 1).addMonths(-1);
    QDate from;
    const QString latest = dw_.sqlString(
        QStringLiteral(
            "select concat(peroid_year,peroid_month) from ds_substock_summary where department_id=?"
            " order by peroid_year desc,peroid_month desc limit 1"),
        {departmentId_});
    // Six characters mean a year and a month were found. With "256612" the count starts at 1
    // January 2024; on 15 March 2024 lastMonth is 1 February, which makes 2 months. A latest
    // summary of last month or later makes the loop run zero times.
    if (latest.size() == 6) {
        from = QDate(gregorianYear(latest.left(4).toInt()), latest.right(2).toInt(), 1).addMonths(1);
    } else {
        const QVariant first = dw_.sqlData(
            QStringLiteral("select min(ds_substockin_date) from ds_substockin where department_id=?"),
            {departmentId_});
        // min() over no receipts yields a null, and a department that never received anything has
        // no month to close.
        if (!first.isValid() || first.isNull())
            return 0;
        const QDate d = first.toDate();
        from = QDate(d.year(), d.month(), 1);
    }
    int months = 0;
    for (QDate m = from; m <= lastMonth; m = m.addMonths(1))
        ++months;
    return months;
}

UnitDashboard::Counts UnitDashboard::counts(const QDate& today)
{
    Counts c{};
    c[BelowMinimum] = belowMinimum();
    c[ExpiringLots] = expiringLots(today);
    c[MonthsNotClosed] = monthsNotClosed(today);
    // An approved requisition stops counting as soon as one issue refers to it, whatever quantity
    // that issue carries.
    c[RequisitionsWaiting] = int(dw_.sqlInteger(
        QStringLiteral(
            "select count(*) from ds_subrequisition r where r.department_id=? and r.approve_yn=\"Y\""
            " and not exists (select 1 from ds_stockout o"
            " where o.ds_subrequisition_id=r.ds_subrequisition_id)"),
        {departmentId_}));
    c[IssuesWaiting] = int(dw_.sqlInteger(
        QStringLiteral(
            "select count(*) from ds_stockout o where o.stock_department_id=?"
            " and not exists (select 1 from ds_substockin i where i.ds_stockout_id=o.ds_stockout_id)"),
        {departmentId_}));
    return c;
}

// The current month is left out: on 15 March 2024 twelve months run from "256603" to "256702".
// months must be at least 1, since the query takes its bounds from the first and last entry of the
// list.
UnitDashboard::Chart UnitDashboard::dispensing(const QDate& today, int items, int months)
{
    Chart chart;
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-months);
    for (int i = 0; i < months; ++i)
        chart.months << periodOf(first.addMonths(i));
    const RecordSet rows = dw_.getDataSet(
        QStringLiteral(
            "select concat(h.peroid_year,h.peroid_month) as period,d.icode,"
            "sum(ifnull(d.hosxp_out,0)) as dispensed"
            " from ds_substock_summary_detail d join ds_substock_summary h"
            " on h.substock_summary_code=d.substock_summary_code and h.department_id=d.department_id"
            " where d.department_id=? and concat(h.peroid_year,h.peroid_month) between ? and ?"
            " group by h.peroid_year,h.peroid_month,d.icode"),
        {departmentId_, chart.months.first(), chart.months.last()});
    QHash<QString, Series> byItem;
    QHash<QString, int> totals;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString icode = rows.valueAt(r, 1).toString();
        Series& s = byItem[icode];
        // The first row of an item sizes its series with zeros, so months without a summary line
        // show 0 and all series have equal length.
        if (s.perMonth.empty()) {
            s.icode = icode;
            s.perMonth.assign(std::size_t(months), 0);
        }
        const int month = int(chart.months.indexOf(rows.valueAt(r, 0).toString()));
        const int qty = rows.valueAt(r, 2).toInt();
        s.perMonth[std::size_t(month)] += qty;
        totals[icode] += qty;
    }
    // Items whose lines add up to nothing over the whole span would only be empty series, so they
    // are dropped.
    for (auto& s : byItem)
        if (totals.value(s.icode) > 0)
            chart.items.push_back(s);
    // QHash has no fixed iteration order; the tie-break on icode keeps items with equal totals in
    // the same order on each call.
    std::sort(chart.items.begin(), chart.items.end(), [&totals](const Series& a, const Series& b) {
        const int ta = totals.value(a.icode), tb = totals.value(b.icode);
        return ta != tb ? ta > tb : a.icode < b.icode;
    });
    if (int(chart.items.size()) > items)
        chart.items.resize(std::size_t(items));
    // Names are looked up after the cut, which limits this to one query per item shown.
    for (Series& s : chart.items)
        s.name = dw_.sqlString(
            QStringLiteral("select %1 from ds_subproduct s where s.icode=? and s.department_id=?")
                .arg(itemDisplayNameSql(QStringLiteral("s"))),
            {s.icode, departmentId_});
    return chart;
}

}  // namespace orvane
