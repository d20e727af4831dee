/*
 * Works out how much each receipt line of a sub-stock may still give. Movements are grouped by
 * department, and two queries run for each: the balances in its latest summary, and what was
 * issued since, which is subtracted from them. lotOf and available build their keys with the same
 * function, so a movement finds its limit in the result.
 */
#include "online/SummaryLotLimit.h"

#include <map>
#include <set>

namespace orvane {

namespace {

QString receiptLineKey(qint64 departmentId, qint64 receiptLine)
{
    return QString::number(departmentId) + u'|' + QString::number(receiptLine);
}

}  // namespace

QString SummaryLotLimit::lotOf(const CardMovement& issue) const
{
    return receiptLineKey(issue.store, issue.subReceiptLineId.value_or(0));
}

QHash<QString, int> SummaryLotLimit::available(DataSource& source,
                                               const std::vector<CardMovement>& issues) const
{
    // The set drops repeats, so each receipt line is bound once and the values match the
    // placeholder count.
    std::map<qint64, std::set<qint64>> linesByUnit;
    for (const CardMovement& m : issues)
        linesByUnit[m.store].insert(m.subReceiptLineId.value_or(0));

    QHash<QString, int> result;
    for (const auto& [departmentId, receiptLines] : linesByUnit) {
        // The first department is for the detail lines, the second for the latestSummaryCodeSql
        // subquery; the receipt lines follow.
        SqlParams params{departmentId, departmentId};
        for (qint64 line : receiptLines)
            params << line;
        const QString marks = sqlPlaceholders(qsizetype(receiptLines.size()));
        const RecordSet held = source.getDataSet(
            QStringLiteral("select d.ds_substockin_detail_id, sum(ifnull(d.balance,0)) from "
                           "ds_substock_summary_detail d "
                           "where d.department_id=? and d.substock_summary_code=%1 "
                           "and d.ds_substockin_detail_id in (%2) group by d.ds_substockin_detail_id")
                .arg(latestSummaryCodeSql(), marks),
            params);
        for (int r = 0; r < held.rowCount(); ++r)
            result.insert(receiptLineKey(departmentId, held.valueAt(r, 0).toLongLong()),
                          held.valueAt(r, 1).toInt());

        SqlParams issuedParams{departmentId, departmentId, departmentId};
        // mid(2) skips the two departments and keeps the receipt line ids.
        issuedParams += params.mid(2);
        const RecordSet issuedSince = source.getDataSet(
            issuedSinceLatestSummarySql(QStringLiteral(" and od.ds_substockin_detail_id in (%1)").arg(marks)),
            issuedParams);
        // operator[] starts a missing key at 0, so issues from a line absent from the summary
        // count down from 0. A summary balance of 10 with 4 issued since gives 6.
        for (int r = 0; r < issuedSince.rowCount(); ++r)
            result[receiptLineKey(departmentId, issuedSince.valueAt(r, 0).toLongLong())] -=
                issuedSince.valueAt(r, 1).toInt();
    }
    return result;
}

QString latestSummaryCodeSql()
{
    // Latest means the highest code; year and month are not compared.
    return QStringLiteral(
        "(select max(substock_summary_code) from ds_substock_summary where department_id=?)");
}

QString issuedSinceLatestSummarySql(const QString& lineCondition)
{
    // Without a computed row the left join leaves computed_at null, so only the date test can
    // select an issue. A unit without a summary yields no rows. lineCondition stands after the
    // last department marker, so its parameters are bound last.
    return QStringLiteral(
               "select od.ds_substockin_detail_id, sum(ifnull(od.qty_out,0)) as issued "
               "from ds_substockout_detail od "
               "join ds_substockout o on o.ds_substockout_id=od.ds_substockout_id "
               "join ds_substock_summary s on s.department_id=? and s.substock_summary_code=%1 "
               "left join ds_substock_summary_computed c on c.department_id=s.department_id "
               "and c.substock_summary_code=s.substock_summary_code "
               "where o.stock_department_id=?%2 "
               "and (o.ds_substockout_date>=s.date_summary+interval 1 day or o.input_date>=c.computed_at) "
               "group by od.ds_substockin_detail_id")
        .arg(latestSummaryCodeSql(), lineCondition);
}

void recordSummaryComputed(DataSource& dw, qint64 departmentId, const QString& summaryCode,
                           const QDateTime& when)
{
    // On a duplicate key the existing row takes the new time, and issues entered before it no
    // longer count by their entry time.
    dw.getDataSet(QStringLiteral("insert into ds_substock_summary_computed "
                                 "(substock_summary_code, department_id, computed_at) values (?,?,?) "
                                 "on duplicate key update computed_at=values(computed_at)"),
                  {summaryCode, departmentId, when});
}

}  // namespace orvane
