/*
 * Loads a list of receipts and, separately, the lines of one receipt, each call replacing the
 * record set behind its accessor. show() does not touch the lines, so those of an earlier receipt
 * stay until showLines() runs again.
 */
#include "stock/StockInList.h"

#include "stock/ItemDisplayName.h"

namespace orvane {

void StockInList::show(const QDate& from, const QDate& to)
{
    // Both days count in full: 1 to 2 March runs from 00:00:00 on the 1st to 23:59:59 on the 2nd.
    // The left joins keep a receipt whose supplier or warehouse row is missing, with a null name.
    receipts_ =
        source_.getDataSet(QStringLiteral("select r.*, p.supplier_name, w.warehouse_name from ds_stockin r"
                                          " left join stock_supplier p on p.supplier_id=r.ds_vender_id"
                                          " left join stock_warehouse w on w.warehouse_id=r.warehouse_id"
                                          " where r.ds_stockin_date between ? and ?"
                                          " order by r.ds_stockin_date, r.ds_stockin_id"),
                           {QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(23, 59, 59))});
}

void StockInList::showLines(qint64 receiptId)
{
    // The display name is SQL text built for the alias s, so the join has to keep that alias.
    lines_ = source_.getDataSet(QStringLiteral("select d.*, %1 as name from ds_stockin_detail d"
                                               " left join s_drugitems s on s.icode=d.icode"
                                               " where d.ds_stockin_id=? order by d.ds_stockin_detail_id")
                                    .arg(itemDisplayNameSql(QStringLiteral("s"))),
                                {receiptId});
}

}  // namespace orvane
