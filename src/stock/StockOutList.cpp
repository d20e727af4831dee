/*
 * Lists issues, each flagged by whether a sub-stock receipt refers to it, and loads the lines of
 * one issue with price and expiry. show() and showLines() replace separate record sets, so lines
 * already loaded stay when the list changes. canAddLines() asks the database again instead of
 * reading the loaded flag, which may be out of date by then.
 */
#include "stock/StockOutList.h"

#include "stock/ItemDisplayName.h"
#include "stock/MainStoreDeletion.h"

namespace orvane {

const QString StockOutList::kReport = QStringLiteral("CUSTOM-STOCK-OUT");

void StockOutList::show(const QDate& from, const QDate& to, bool allWaiting)
{
    // One condition serves as the receive flag and, negated, as the waiting filter, so the two
    // agree: a row listed as waiting has receive "N".
    const QString received =
        QStringLiteral("exists (select 1 from ds_substockin si where si.ds_stockout_id=o.ds_stockout_id)");
    QString sql = QStringLiteral(
                      "select o.*, if(%1,\"Y\",\"N\") as receive, w.warehouse_name, d.department_name"
                      " from ds_stockout o"
                      " left join stock_warehouse w on w.warehouse_id=o.warehouse_id"
                      " left join stock_department d on d.department_id=o.stock_department_id")
                      .arg(received);
    SqlParams params;
    // Waiting issues are listed whatever their date. That filter has no placeholders, so params
    // stays empty; the date filter binds two, covering both days in full.
    if (allWaiting) {
        sql += QStringLiteral(" where not %1").arg(received);
    } else {
        sql += QStringLiteral(" where o.ds_stockout_date between ? and ?");
        params = {QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(23, 59, 59))};
    }
    issues_ =
        source_.getDataSet(sql + QStringLiteral(" order by o.ds_stockout_date, o.ds_stockout_id"), params);
}

void StockOutList::showLines(qint64 issueId)
{
    // The lot gives the expiry, but the price comes from the item's receipt line with the highest
    // id. Ten units from a lot bought at 5, with the newest receipt at 6, show a total_price of
    // 60. An item without receipt lines has a null price and total.
    lines_ = source_.getDataSet(
        QStringLiteral(
            "select d.*, %1 as name, p.in_price as last_price, d.qty_out*p.in_price as total_price,"
            " if((select count(*) from ds_substockin_detail sd"
            "     where sd.ds_stockout_detail_id=d.ds_stockout_detail_id)=1,\"Y\",\"N\") as substock_receive,"
            " lot.expire_date"
            " from ds_stockout_detail d"
            " left join s_drugitems s on s.icode=d.icode"
            " left join ds_stockin_detail lot on lot.ds_stockin_detail_id=d.ds_stockin_detail_id"
            " left join ds_stockin_detail p on p.ds_stockin_detail_id="
            "  (select max(n.ds_stockin_detail_id) from ds_stockin_detail n where n.icode=d.icode)"
            " where d.ds_stockout_id=? order by d.ds_stockout_detail_id")
            .arg(itemDisplayNameSql(QStringLiteral("s"))),
        {issueId});
}

bool StockOutList::canAddLines(qint64 issueId)
{
    // An id of 0 or below is refused without a message or a query; the message is kept for an
    // issue already received.
    if (issueId <= 0)
        return false;
    if (MainStoreDeletion::isReceived(source_, issueId)) {
        ui_.message(MainStoreDeletion::kReceived);
        return false;
    }
    return true;
}

}  // namespace orvane
