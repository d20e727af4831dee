/*
 * Builds a drug list whose month figures start at 0 and are filled in on demand, then stages it
 * for a printed report. show() replaces the list, setMonth() picks the month, and recomputeRows()
 * does the arithmetic for one row, for all rows and for the print. It reads the received,
 * brought-forward and dispensed quantities as separate lookups by item code and combines them in
 * memory. The month has to be set before a recompute or a print, since it starts as 0.
 */
#include "substock/ProductSubList.h"

#include "core/db/SqlText.h"
#include "core/util/ThaiCalendar.h"
#include "stock/IssueLimit.h"
#include "stock/ItemDisplayName.h"
#include "substock/HisDispensing.h"
#include "substock/LocalSubStock.h"

#include <QHash>
#include <QSet>

namespace orvane {

const QString ProductSubList::kPrintName = QStringLiteral("substockcard_balance");
const QString ProductSubList::kPrintReport = QStringLiteral("CUSTOM-SUBSTOCKCARD-PRODUCT");

namespace {

using localsubstock::kDepartmentId;

// Turns rows of (code, number) into a lookup. insert() overwrites, so when a code comes twice its
// last row wins; the brought-forward query relies on this through its sort order.
QHash<QString, int> intsByItem(const RecordSet& rows)
{
    QHash<QString, int> result;
    for (int r = 0; r < rows.rowCount(); ++r)
        result.insert(rows.valueAt(r, 0).toString(), rows.valueAt(r, 1).toInt());
    return result;
}

}  // namespace

QList<int> ProductSubList::years(const QDate& today)
{
    const RecordSet span =
        source_.getDataSet(QStringLiteral("select min(vstdate), max(vstdate) from opitemrece"));
    // An empty table still gives one row, with null dates; these turn invalid and leave just the
    // current year. Otherwise the years run without gaps: 2022 to 2024 gives 2565, 2566 and 2567.
    const QDate first = span.valueAt(0, 0).toDate();
    const QDate last = span.valueAt(0, 1).toDate();
    QList<int> result;
    if (!first.isValid() || !last.isValid())
        return {buddhistYear(today.year())};
    for (int y = first.year(); y <= last.year(); ++y)
        result << buddhistYear(y);
    return result;
}

void ProductSubList::setMonth(int buddhistYear, int month)
{
    year_ = buddhistYear;
    month_ = month;
}

RecordSet& ProductSubList::show(const QString& text)
{
    // The zero columns give recomputeRows() fields to fill. The item code has to stay first,
    // because the other methods read it as column 0.
    items_ = source_.getDataSet(
        QStringLiteral(
            "select s.icode, %1 as name, 0 as income, 0 as qty_in, 0 as qty_hosxp, 0 as qty_total, "
            "0 as balance, cast(null as date) as first_date from s_drugitems s "
            "where ifnull(s.icode,\"\")<>\"\" and s.icode in (select d.icode from drugitems d) "
            "and s.name like ? order by s.name")
            .arg(itemDisplayNameSql(QStringLiteral("s"))),
        {sql::likeContaining(text.trimmed())});
    return items_;
}

void ProductSubList::recompute(int row)
{
    if (row < 0 || row >= items_.rowCount())
        return;
    recomputeRows({items_.valueAt(row, 0).toString()});
}

void ProductSubList::recomputeAll()
{
    QStringList icodes;
    for (int r = 0; r < items_.rowCount(); ++r)
        icodes << items_.valueAt(r, 0).toString();
    recomputeRows(icodes);
}

void ProductSubList::recomputeRows(const QStringList& icodes)
{
    // No codes would leave an empty "in ()" in the queries, which MySQL rejects.
    if (icodes.isEmpty())
        return;
    const MonthWindow w = MonthWindow::ofBuddhist(year_, month_);
    const QString marks = sqlPlaceholders(icodes.size());
    // Values are bound in the order of the question marks: department, window, then one per item
    // code.
    SqlParams received{kDepartmentId, w.begin, w.end};
    for (const QString& i : icodes)
        received << i;
    const QHash<QString, int> qtyIn = intsByItem(source_.getDataSet(
        QStringLiteral("select icode, sum(ifnull(qty_in,0)) from ds_substockcard where department_id=? "
                       "and inv_datetime>=? and inv_datetime<? and icode in (%1) group by icode")
            .arg(marks),
        received));
    // January takes December of the year before: month 1 of 2567 reads month 12 of 2566.
    const int prevYear = month_ == 1 ? year_ - 1 : year_;
    const int prevMonth = month_ == 1 ? 12 : month_ - 1;
    SqlParams previous{kDepartmentId, QString::number(prevYear), monthText(prevMonth)};
    for (const QString& i : icodes)
        previous << i;
    // The newest summary of the previous month decides.
    const QHash<QString, int> income = intsByItem(source_.getDataSet(
        QStringLiteral(
            "select d.icode, ifnull(d.balance,0) from ds_substock_summary_detail d join ds_substock_summary "
            "s "
            "on s.substock_summary_code=d.substock_summary_code and s.department_id=d.department_id "
            "where s.department_id=? and s.peroid_year=? and s.peroid_month=? and d.icode in (%1) "
            "order by s.date_summary")
            .arg(marks),
        previous));
    const QHash<QString, int> dispensed = hisdispensing::totals(source_, w);

    const QSet<QString> wanted(icodes.cbegin(), icodes.cend());
    const int fIncome = items_.requireField(u"income");
    const int fIn = items_.requireField(u"qty_in");
    const int fHis = items_.requireField(u"qty_hosxp");
    const int fTotal = items_.requireField(u"qty_total");
    const int at = items_.position();
    for (int r = 0; r < items_.rowCount(); ++r) {
        const QString icode = items_.valueAt(r, 0).toString();
        if (!wanted.contains(icode))
            continue;
        items_.moveTo(r);
        items_.edit();
        // value() gives 0 for a code its query did not return. With 20 brought forward, 30
        // received and 12 dispensed the total is 38; it is not held at 0, so it can go negative.
        const int in = qtyIn.value(icode), inc = income.value(icode), his = dispensed.value(icode);
        items_.setValue(fIncome, inc);
        items_.setValue(fIn, in);
        items_.setValue(fHis, his);
        items_.setValue(fTotal, inc + in - his);
        items_.post();
    }
    // The figures are computed, not edited by the user, so they should not stay behind as pending
    // changes.
    items_.mergeChangeLog();
    if (at >= 0 && at < items_.rowCount())
        items_.moveTo(at);
}

RecordSet& ProductSubList::showCard(const QString& icode)
{
    // The "IN" test sits in the join, not in the where clause, so the other lines stay in the card
    // with a null expiry.
    card_ = source_.getDataSet(
        QStringLiteral("select c.*, sd.expire_date from ds_substockcard c left join ds_stockin_detail sd "
                       "on sd.ds_stockin_detail_id=c.ds_stockin_detail_id and c.inv_type=\"IN\" "
                       "where c.icode=? and c.department_id=? order by c.ds_substockcard_id"),
        {icode, kDepartmentId});
    return card_;
}

QString ProductSubList::stagePrint()
{
    recomputeAll();
    // The earlier staging rows are deleted in the same transaction as the inserts, so they go only
    // when the new ones are in.
    Transaction tx(source_);
    source_.getDataSet(QStringLiteral("delete from tempreport where reportname=?"), {kPrintName});
    constexpr int kRowsPerInsert = 400;
    // 950 drugs go in as three inserts of 400, 400 and 150 rows; an empty list just clears the
    // staging.
    for (int from = 0; from < items_.rowCount(); from += kRowsPerInsert) {
        SqlParams params;
        QStringList rows;
        for (int r = from; r < std::min(items_.rowCount(), from + kRowsPerInsert); ++r) {
            params << kPrintName << items_.valueAt(r, 0) << items_.valueAt(r, 1) << 0
                   << items_.valueAt(r, items_.requireField(u"qty_hosxp"))
                   << items_.valueAt(r, items_.requireField(u"qty_total")) << kDepartmentId;
            rows << QStringLiteral("(?,?,?,?,?,?,?)");
        }
        source_.getDataSet(
            QStringLiteral("insert into tempreport (reportname, id, name, num, num1, num2, num3) "
                           "values %1")
                .arg(rows.join(u',')),
            params);
    }
    tx.commit();
    return QString::number(year_) + monthText(month_);
}

}  // namespace orvane
