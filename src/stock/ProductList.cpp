/*
 * Answers the main-store product list from the card and receipt tables, one query at a time.
 * show() fills items_ with the items that have card lines in the filter's store, and selectItem()
 * fills card_ and lots_ for one item in one store. Each call replaces the earlier rows, so a
 * reference got before shows the new result. facts() keeps nothing and looks across all stores,
 * which is why its dates can differ from the card shown.
 */
#include "stock/ProductList.h"

#include "core/db/SqlText.h"
#include "stock/ItemDisplayName.h"
#include "stock/LotKey.h"

namespace orvane {

namespace {

// Purchases: receipts that are not returns (older rows hold null or "").
const QString kPurchase = QStringLiteral("ifnull(r.in_type,\"\")<>\"RETURN\"");

}  // namespace

void ProductList::readStores()
{
    stores_ = source_.getDataSet(
        QStringLiteral("select warehouse_id, warehouse_name from stock_warehouse order by warehouse_name"));
}

QStringList ProductList::supplierNames() const
{
    return source_.sqlList(QStringLiteral("select supplier_name from stock_supplier order by supplier_name"));
}

RecordSet& ProductList::show(const Filter& filter)
{
    const QString name = itemDisplayNameSql(QStringLiteral("s"));
    // The highest ds_stockcard_id per item picks the line whose balance is shown, so the result
    // rests on key order and not on inv_datetime. The supplier subquery takes the item's newest
    // receipt line that has a known supplier, returns included.
    QString sql = QStringLiteral(
                      "select s.icode, %1 as name, c.balance,"
                      " (select p.supplier_name from ds_stockin_detail d join ds_stockin r on "
                      "r.ds_stockin_id=d.ds_stockin_id"
                      "  join stock_supplier p on p.supplier_id=r.ds_vender_id where d.icode=s.icode"
                      "  order by d.ds_stockin_detail_id desc limit 1) as supplier_name, s.cost"
                      " from (select icode, max(ds_stockcard_id) as id from ds_stockcard where "
                      "warehouse_id=? group by icode) m"
                      " join ds_stockcard c on c.ds_stockcard_id=m.id"
                      " join s_drugitems s on s.icode=m.icode"
                      " where s.icode<>\"\" and %1 like ?")
                      .arg(name);
    // Values are bound by position: store, then name text, then the optional supplier, in the
    // order their question marks appear in the SQL. A new condition must append its value in the
    // same place.
    SqlParams params{filter.store, orvane::sql::likeContaining(filter.search.trimmed())};
    if (!filter.showEmpty)
        sql += QStringLiteral(" and c.balance>0");
    // The test accepts an item if any of its receipt lines came from a matching supplier. The
    // supplier_name column still shows the newest one, so a row can carry a name that doesn't
    // match the filter.
    if (filter.supplier) {
        sql += QStringLiteral(
            " and exists (select 1 from ds_stockin_detail d join ds_stockin r on "
            "r.ds_stockin_id=d.ds_stockin_id"
            " join stock_supplier p on p.supplier_id=r.ds_vender_id where d.icode=s.icode and "
            "p.supplier_name like ?)");
        params << orvane::sql::likeContaining(*filter.supplier);
    }
    items_ = source_.getDataSet(sql + QStringLiteral(" order by name"), params);
    return items_;
}

void ProductList::selectItem(const QString& icode, qint64 store)
{
    card_ = source_.getDataSet(
        QStringLiteral("select c.*, d.expire_date, r.in_type from ds_stockcard c"
                       " left join ds_stockin_detail d on d.ds_stockin_detail_id=c.ds_stockin_detail_id"
                       " left join ds_stockin r on r.ds_stockin_id=d.ds_stockin_id"
                       " where c.warehouse_id=? and c.icode=? order by c.ds_stockcard_id"),
        {store, icode});
    // ifnull keeps half-filled card lines in the sum: with 10 in and a null out, the plain
    // difference would be null and sum would skip the 10. Lots come in order of their earliest
    // card line, and the left joins keep groups that have no receipt line.
    lots_ = source_.getDataSet(
        QStringLiteral(
            "select g.lot_no, r.ds_stockin_date, d.expire_date, g.qty_balance, d.in_price, r.in_type,"
            " g.ds_stockin_detail_id"
            " from (select %1 as lot_no, min(ds_stockin_detail_id) as ds_stockin_detail_id,"
            "  min(inv_datetime) as inv_datetime, sum(ifnull(qty_in,0)-ifnull(qty_out,0)) as qty_balance"
            "  from ds_stockcard where warehouse_id=? and icode=? group by %1) g"
            " left join ds_stockin_detail d on d.ds_stockin_detail_id=g.ds_stockin_detail_id"
            " left join ds_stockin r on r.ds_stockin_id=d.ds_stockin_id"
            " order by g.inv_datetime, g.ds_stockin_detail_id")
            .arg(lotKeySql()),
        {store, icode});
}

ProductList::Facts ProductList::facts(const QString& icode, const QDateTime& now) const
{
    Facts f;
    // Only the newest purchase line is read, and the left join on the supplier keeps its price and
    // quantities when the supplier is unknown.
    const RecordSet purchase = source_.getDataSet(
        QStringLiteral("select d.in_price, d.qty_in, d.qty_free, p.supplier_name from ds_stockin_detail d"
                       " join ds_stockin r on r.ds_stockin_id=d.ds_stockin_id"
                       " left join stock_supplier p on p.supplier_id=r.ds_vender_id"
                       " where d.icode=? and %1 order by d.ds_stockin_detail_id desc limit 1")
            .arg(kPurchase),
        {icode});
    if (!purchase.isEmpty()) {
        f.lastPrice = purchase.value(0);
        f.lastBuy = purchase.value(1);
        f.lastFree = purchase.value(2);
        f.lastSupplier = purchase.value(3);
    }
    const QVariant last = source_.sqlData(
        QStringLiteral(
            "select inv_datetime from ds_stockcard where icode=? order by ds_stockcard_id desc limit 1"),
        {icode});
    f.lastDate = last.isNull() || !last.isValid() ? now : last.toDateTime();
    // The bound is midnight of lastDate's day, so other movements of that day are passed over.
    // With lines on 3 May, 10 May 09:00 and 10 May 14:00, lastDate is 10 May 14:00 and longDate is
    // 3 May.
    const QVariant before = source_.sqlData(
        QStringLiteral("select inv_datetime from ds_stockcard where icode=? and inv_datetime<?"
                       " order by ds_stockcard_id desc limit 1"),
        {icode, QDateTime(f.lastDate.date(), QTime(0, 0))});
    f.longDate = before.isNull() || !before.isValid() ? now : before.toDateTime();
    // daysTo is negative when longDate is the earlier day, as in 10 May to 3 May, which gives 7
    // here. With no earlier day longDate is now, so this counts the days since the last movement.
    f.dayDifference = std::abs(f.lastDate.date().daysTo(f.longDate.date()));
    return f;
}

}  // namespace orvane
