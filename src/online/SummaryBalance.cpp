/*
 * Reads an item's balance in a department from its latest period summary, with the balance
 * arithmetic kept as a reusable SQL expression.
 */
#include "online/SummaryBalance.h"

namespace orvane {

QString summaryBalanceSql()
{
    return QStringLiteral(
        "sum(ifnull(d.income,0))+sum(ifnull(d.qty_in,0))-(sum(ifnull(d.hosxp_out,0))+sum(ifnull(d.qty_out,0))"
        ")");
}

int latestSummaryBalance(DataSource& dw, const QString& icode, qint64 departmentId)
{
    // Grouping gives one row per summary, so the sort and limit 1 pick the latest period as a
    // whole.
    const QVariant balance = dw.sqlData(
        QStringLiteral("select %1 as balance from ds_substock_summary_detail d"
                       " join ds_substock_summary h on h.substock_summary_code=d.substock_summary_code"
                       " and h.department_id=d.department_id"
                       " where d.icode=? and d.department_id=?"
                       " group by h.substock_summary_code,h.peroid_year,h.peroid_month"
                       " order by h.peroid_year desc,h.peroid_month desc limit 1")
            .arg(summaryBalanceSql()),
        {icode, departmentId});
    // No summary line gives no value, which counts as 0.
    return balance.isValid() && !balance.isNull() ? balance.toInt() : 0;
}

}  // namespace orvane
