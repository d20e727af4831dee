#include "stock/SelectProductInStock.h"

#include "core/db/SqlText.h"
#include "stock/FirstExpiringLots.h"
#include "stock/ItemDisplayName.h"
#include "stock/LotKey.h"

namespace orvane {

RecordSet& SelectProductInStock::search(qint64 store, const QString& text, bool includeEmpty,
                                        bool includeCancelled)
{
    const QString name = itemDisplayNameSql(QStringLiteral("s"));
    // The card is summed by lot number first, in the order of the store's
    // (item, lot number) index, which holds every summed column; only those
    // sums are grouped again by lot key. The item's newest card line and
    // newest receipt line are found once per item, not once per lot.
    QString sql =
        QStringLiteral(
            "select g.icode, %1 as name, g.lot_no, g.qty_in, g.qty_out, g.qty_balance, "
            "g.ds_stockin_detail_id,"
            " g.inv_datetime, lot.expire_date, lot.in_price, ifnull(b.balance,0) as balance,"
            " p.in_price as last_price, \"N\" as first_expiry"
            " from (select icode, %2 as lot_no, min(ds_stockin_detail_id) as ds_stockin_detail_id,"
            "  min(inv_datetime) as inv_datetime, sum(qty_in) as qty_in, sum(qty_out) as qty_out,"
            "  sum(qty_balance) as qty_balance"
            "  from (select icode, lot_no, min(ds_stockin_detail_id) as ds_stockin_detail_id,"
            "   min(inv_datetime) as inv_datetime, sum(qty_in) as qty_in, sum(qty_out) as qty_out,"
            "   sum(ifnull(qty_in,0)-ifnull(qty_out,0)) as qty_balance"
            "   from ds_stockcard where warehouse_id=? group by icode, lot_no) c"
            "  group by icode, %2) g"
            " join s_drugitems s on s.icode=g.icode"
            " left join ds_stockin_detail lot on lot.ds_stockin_detail_id=g.ds_stockin_detail_id"
            " left join (select icode, max(ds_stockcard_id) as id from ds_stockcard where warehouse_id=?"
            "  group by icode) bn on bn.icode=g.icode"
            " left join ds_stockcard b on b.ds_stockcard_id=bn.id"
            " left join (select icode, max(ds_stockin_detail_id) as id from ds_stockin_detail"
            "  group by icode) pn on pn.icode=g.icode"
            " left join ds_stockin_detail p on p.ds_stockin_detail_id=pn.id"
            " where %1 like ?")
            .arg(name, lotKeySql());
    if (!includeCancelled)
        sql += QStringLiteral(" and s.istatus=\"Y\"");
    if (!includeEmpty)
        sql += QStringLiteral(" and g.qty_balance>0");
    // Equal lots of an item oldest receipt first.
    sql += QStringLiteral(" order by name, g.qty_balance desc, g.ds_stockin_detail_id");
    rows_ = source_.getDataSet(sql, {store, store, orvane::sql::likeContaining(text.trimmed())});
    markFirstExpiring(rows_);
    return rows_;
}

}  // namespace orvane
