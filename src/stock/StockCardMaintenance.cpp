#include "stock/StockCardMaintenance.h"

namespace orvane {

StockCardMaintenance::StockCardMaintenance(DataSource& source, const CardBook& book)
    : source_(source), book_(book)
{
}

RecordSet StockCardMaintenance::lotBalances(qint64 store, const QString& icode) const
{
    QString sql = QStringLiteral(
                      "select %1 as store, icode, lot_no, max(ds_stockin_detail_id) as ds_stockin_detail_id, "
                      "sum(qty_in) as qty_in, sum(qty_out) as qty_out, "
                      "sum(ifnull(qty_in,0)-ifnull(qty_out,0)) as qty_balance "
                      "from %2 where %1=?")
                      .arg(book_.storeField, book_.table);
    SqlParams params{store};
    if (!icode.isEmpty()) {
        sql += QStringLiteral(" and icode=?");
        params << icode;
    }
    sql += QStringLiteral(" group by %1, icode, lot_no order by icode, min(%2)").arg(book_.storeField, book_.keyField);
    return source_.getDataSet(sql, params);
}

void StockCardMaintenance::removeReceiptLines(qint64 stockinDetailId)
{
    source_.getDataSet(
        QStringLiteral("delete from %1 where ds_stockin_detail_id=? and inv_type=\"IN\"").arg(book_.table),
        {stockinDetailId});
}

void StockCardMaintenance::removeIssueLines(qint64 issueLineId)
{
    source_.getDataSet(
        QStringLiteral("delete from %1 where %2=? and inv_type=\"OUT\"").arg(book_.table, book_.issueLineField),
        {issueLineId});
}

void StockCardMaintenance::repairLotBalances()
{
    static const char* const statements[] = {
        "update ds_stockcard set balance_bylot=balance where balance_bylot<0",
        "update ds_stockcard set balance_bylot=balance where balance_bylot is null",
        "update ds_stockcard set income_bylot=income where income_bylot<0",
        "update ds_stockcard set income_bylot=income where income_bylot is null",
        "update ds_stockout_detail o set o.ds_stockin_detail_id=(select min(i.ds_stockin_detail_id) "
        "from ds_stockin_detail i where i.icode=o.icode and i.qty_in>0) "
        "where o.ds_stockin_detail_id is null",
    };
    for (const char* statement : statements)
        source_.getDataSet(QString::fromLatin1(statement));
}

void StockCardMaintenance::correctLotNumber(qint64 stockinDetailId, const QString& lotNo,
                                            const QDate& expireDate, std::optional<qint64> stockoutDetailId)
{
    Transaction tx(source_);
    source_.getDataSet(
        QStringLiteral("update ds_stockin_detail set lot_no=?, expire_date=? where ds_stockin_detail_id=?"),
        {lotNo, expireDate, stockinDetailId});
    source_.getDataSet(QStringLiteral("update ds_stockcard set lot_no=? where ds_stockin_detail_id=?"),
                       {lotNo, stockinDetailId});
    if (stockoutDetailId)
        source_.getDataSet(QStringLiteral("update ds_stockout_detail set lot_no=? where ds_stockout_detail_id=?"),
                           {lotNo, *stockoutDetailId});
    tx.commit();
}

}  // namespace orvane
