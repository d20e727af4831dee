/*
 * Finds the lots of a sub-stock by item name, in a single query that sums the card lines per item
 * and lot key before it joins names, expiry and price.
 */
#include "substock/SelectProductInSubStock.h"

#include "core/db/SqlText.h"
#include "stock/ItemDisplayName.h"
#include "stock/LotKey.h"

namespace orvane {

RecordSet& SelectProductInSubStock::search(qint64 departmentId, const QString& text)
{
    const QString name = itemDisplayNameSql(QStringLiteral("i"));
    // Grouping inside the subselect keeps the joins from multiplying card lines: receipts of 10
    // and 5 with 8 issued leave 7. The smallest ds_stockin_detail_id of a group decides the expiry
    // shown. The department is bound twice, first for the card and then for the newest receipt
    // line, so the order of the parameters matters.
    rows_ = source_.getDataSet(
        QStringLiteral(
            "select g.department_id, g.icode, %1 as name, g.lot_no, g.qty_in, g.qty_out, g.qty_balance, "
            "g.ds_stockin_detail_id, g.inv_datetime, sd.expire_date, lp.in_price as last_price "
            "from (select c.department_id, c.icode, %2 as lot_no, sum(ifnull(c.qty_in,0)) as qty_in, "
            "sum(ifnull(c.qty_out,0)) as qty_out, sum(ifnull(c.qty_in,0)-ifnull(c.qty_out,0)) as "
            "qty_balance, "
            "min(c.ds_stockin_detail_id) as ds_stockin_detail_id, min(c.inv_datetime) as inv_datetime "
            "from ds_substockcard c where c.department_id=? group by c.department_id, c.icode, %2) g "
            "left join s_drugitems i on i.icode=g.icode "
            "left join ds_stockin_detail sd on sd.ds_stockin_detail_id=g.ds_stockin_detail_id "
            // Each item's newest receipt line once, not a look-up per lot.
            "left join (select d.icode, max(d.ds_substockin_detail_id) as id from ds_substockin_detail d "
            "join ds_substockin s on s.ds_substockin_id=d.ds_substockin_id where s.department_id=? "
            "group by d.icode) newest on newest.icode=g.icode "
            "left join ds_substockin_detail lp on lp.ds_substockin_detail_id=newest.id "
            "where %1 like ? order by name, g.lot_no")
            .arg(name, lotKeySql(QStringLiteral("c.lot_no"))),
        {departmentId, departmentId, sql::likeContaining(text.trimmed())});
    return rows_;
}

}  // namespace orvane
