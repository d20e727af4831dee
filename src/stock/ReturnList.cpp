/*
 * Lists the issue lines that no receipt line refers to, and the sub-stock names to choose from.
 * Whether a line still waits is worked out at each show(), with no flag stored.
 */
#include "stock/ReturnList.h"

#include "stock/ItemDisplayName.h"

namespace orvane {

QStringList ReturnList::departmentNames()
{
    // Names come from all issues, returned or not, so a listed name can give no rows in show().
    return source_.sqlList(
        QStringLiteral("select d.department_name from ds_substockout o"
                       " join stock_department d on d.department_id=o.stock_department_id"
                       " group by d.department_id, d.department_name order by d.department_name"));
}

RecordSet& ReturnList::show(const QString& departmentName, bool showAll)
{
    // One receipt line with the issue line's id removes it from the list, whatever quantity that
    // receipt holds. The left joins keep lines whose item or lot isn't found.
    QString sql =
        QStringLiteral(
            "select d.department_name, o.stock_department_id, od.ds_substockout_detail_id, od.icode,"
            " %1 as name, od.qty_out, od.lot_no, lot.expire_date, lot.in_price"
            " from ds_substockout_detail od"
            " join ds_substockout o on o.ds_substockout_id=od.ds_substockout_id"
            " left join stock_department d on d.department_id=o.stock_department_id"
            " left join s_drugitems s on s.icode=od.icode"
            " left join ds_stockin_detail lot on lot.ds_stockin_detail_id=od.ds_stockin_detail_id"
            " where not exists (select 1 from ds_stockin_detail r"
            "  where r.ds_substockout_detail_id=od.ds_substockout_detail_id)")
            .arg(itemDisplayNameSql(QStringLiteral("s")));
    SqlParams params;
    if (!showAll) {
        sql += QStringLiteral(" and d.department_name=?");
        params << departmentName;
    }
    rows_ = source_.getDataSet(
        sql + QStringLiteral(" order by d.department_name, od.ds_substockout_detail_id"), params);
    return rows_;
}

}  // namespace orvane
