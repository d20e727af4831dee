/*
 * Builds one SQL condition for the period and uses it for an item's total, the totals by item and
 * the row listing, so all three select by the same moment. The bound values are positional:
 * inPeriodSql() appends its own to params, so values for earlier question marks must already be
 * there.
 */
#include "substock/HisDispensing.h"

namespace orvane::hisdispensing {

// When the time that applies is null, timestamp() gives null, and a comparison with null does not
// select the row.
QString momentSql()
{
    return QStringLiteral(
        "if(o.rxtime is not null,timestamp(o.rxdate,o.rxtime),timestamp(o.vstdate,o.vsttime))");
}

QString inPeriodSql(const QDateTime& from, const QDateTime& to, SqlParams& params)
{
    // The dates bound the rows first, so the item's date indexes serve; the
    // moment then trims a start that is not at midnight.
    const QDate lastDay = to.date().addDays(to.time() == QTime(0, 0) ? -1 : 0);
    // Six values in the order of the six question marks below: two date pairs, then the exact
    // bounds.
    params << from.date() << lastDay << from.date() << lastDay << from << to;
    return QStringLiteral(
               "((o.rxtime is not null and o.rxdate between ? and ?) or "
               "(o.rxtime is null and o.vsttime is not null and o.vstdate between ? and ?)) "
               "and %1>=? and %1<?")
        .arg(momentSql());
}

int total(DataSource& source, const QString& icode, const QDateTime& from, const QDateTime& to)
{
    // icode goes in first because its question mark precedes those of the period.
    SqlParams params{icode};
    const QString period = inPeriodSql(from, to, params);
    // A sum over no rows is null in SQL; ifnull makes it 0.
    return int(source.sqlInteger(
        QStringLiteral("select ifnull(sum(o.qty),0) from opitemrece o where o.icode=? and %1").arg(period),
        params));
}

QHash<QString, int> totals(DataSource& source, const MonthWindow& month)
{
    SqlParams params;
    const QString period = inPeriodSql(month.begin, month.end, params);
    const RecordSet rows = source.getDataSet(
        QStringLiteral("select o.icode, sum(o.qty) from opitemrece o where o.icode is not null and %1 "
                       "group by o.icode")
            .arg(period),
        params);
    // An item without dispensing in the month has no entry here, and value() on the hash then
    // gives 0.
    QHash<QString, int> result;
    for (int r = 0; r < rows.rowCount(); ++r)
        result.insert(rows.valueAt(r, 0).toString(), rows.valueAt(r, 1).toInt());
    return result;
}

RecordSet rows(DataSource& source, const QString& icode, const MonthWindow& month)
{
    SqlParams params{icode};
    const QString period = inPeriodSql(month.begin, month.end, params);
    return source.getDataSet(
        QStringLiteral("select concat(ifnull(p.pname,\"\"),ifnull(p.fname,\"\"),\" \",ifnull(p.lname,\"\")) "
                       "as ptname, %1 as rxdatetime, o.icode, o.finance_number, o.qty, o.vn, o.an, o.hn, "
                       "o.staff, o.stock_department_id from opitemrece o left join patient p on p.hn=o.hn "
                       "where o.icode=? and %2 order by rxdatetime")
            .arg(momentSql(), period),
        params);
}

}  // namespace orvane::hisdispensing
