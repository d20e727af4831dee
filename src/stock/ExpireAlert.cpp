/*
 * Finds main-store lots that still hold stock and expire before a limit date, once totalled per
 * item and once listed for a single item. Both queries wrap the lot subquery from lotsSql() and
 * bind its values through lotParams(), so those two must change together. With a store of 0 or
 * less, both leave the store filter out, text and value alike.
 */
#include "stock/ExpireAlert.h"

#include "stock/ItemDisplayName.h"
#include "stock/LotKey.h"

namespace orvane {

const QString ExpireAlert::kSettingKey = QStringLiteral("ExpireAlertMonths");

// The counting lots: columns warehouse_id, icode, lot_no, balance,
// expire_date, expired. Parameters: [store], limit date, today.
QString ExpireAlert::lotsSql(qint64 store) const
{
    // The balance is the sum of the group's movements, while the expiry date comes from the
    // receipt line with the lowest id in the group. A lot whose line has no expiry date drops out,
    // since comparing null with a date is never true.
    return QStringLiteral(
               "select g.warehouse_id, g.icode, g.lot_no, g.balance, d.expire_date,"
               " if(d.expire_date<?,\"Y\",\"N\") as expired"
               " from (select warehouse_id, icode, %1 as lot_no, min(ds_stockin_detail_id) as lot_id,"
               "  sum(ifnull(qty_in,0)-ifnull(qty_out,0)) as balance from ds_stockcard%2"
               "  group by warehouse_id, icode, %1) g"
               " join ds_stockin_detail d on d.ds_stockin_detail_id=g.lot_id"
               " where g.balance>0 and d.expire_date<?")
        .arg(lotKeySql(), store > 0 ? QStringLiteral(" where warehouse_id=?") : QString());
}

namespace {

SqlParams lotParams(qint64 store, const QDate& today, int months)
{
    // Values follow the order of the marks in the text: today in the select list, the store inside
    // the grouped subquery, the limit date at the end. A lot expiring today is not yet marked
    // expired, as that test is a strict less-than.
    SqlParams params{today};
    if (store > 0)
        params << store;
    params << today.addMonths(months);
    return params;
}

}  // namespace

RecordSet ExpireAlert::items(int months, qint64 store, const QDate& today) const
{
    return source_.getDataSet(
        QStringLiteral("select l.icode, %1 as name, count(*) as lots,"
                       " sum(l.expired=\"Y\") as expired, min(l.expire_date) as first_expiry"
                       " from (%2) l left join s_drugitems s on s.icode=l.icode"
                       " group by l.icode, name order by expired>0 desc, first_expiry, name")
            .arg(itemDisplayNameSql(QStringLiteral("s")), lotsSql(store)),
        lotParams(store, today, months));
}

RecordSet ExpireAlert::lots(const QString& icode, int months, qint64 store, const QDate& today) const
{
    SqlParams params = lotParams(store, today, months);
    // The item's mark stands after the whole subquery, so its value goes last.
    params << icode;
    return source_.getDataSet(
        QStringLiteral("select w.warehouse_name, l.lot_no, l.expire_date, l.balance, l.expired"
                       " from (%1) l left join stock_warehouse w on w.warehouse_id=l.warehouse_id"
                       " where l.icode=? order by l.expire_date, w.warehouse_name")
            .arg(lotsSql(store)),
        params);
}

}  // namespace orvane
