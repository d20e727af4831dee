/*
 * Reads and corrects card lines outside posting. The balance query and the two removals take their
 * table and field names from the CardBook, so they work on whichever card it describes. The repair
 * and the lot number correction name the main stock's tables directly and ignore the book.
 */
#include "stock/StockCardMaintenance.h"

#include "stock/LotKey.h"

namespace orvane {

// Both arguments are kept as references and must outlive this object.
StockCardMaintenance::StockCardMaintenance(DataSource& source, const CardBook& book)
    : source_(source), book_(book)
{}

RecordSet StockCardMaintenance::lotBalances(qint64 store, const QString& icode) const
{
    // A group issues from its oldest receipt line, so first-expiry order holds.
    QString sql =
        QStringLiteral(
            "select %1 as store, icode, %3 as lot_no, min(ds_stockin_detail_id) as ds_stockin_detail_id, "
            "sum(qty_in) as qty_in, sum(qty_out) as qty_out, "
            "sum(ifnull(qty_in,0)-ifnull(qty_out,0)) as qty_balance "
            "from %2 where %1=?")
            .arg(book_.storeField, book_.table, lotKeySql());
    SqlParams params{store};
    if (!icode.isEmpty()) {
        sql += QStringLiteral(" and icode=?");
        params << icode;
    }
    // Within an item, lots follow their first card line, so the lot entered earliest comes first.
    sql += QStringLiteral(" group by %1, icode, %3 order by icode, min(%2)")
               .arg(book_.storeField, book_.keyField, lotKeySql());
    return source_.getDataSet(sql, params);
}

// The store condition matters because one receipt line's id can stand on card lines of several
// stores. Balances stored on the remaining lines are not rewritten here.
void StockCardMaintenance::removeReceiptLines(qint64 stockinDetailId, qint64 store)
{
    source_.getDataSet(
        QStringLiteral("delete from %1 where ds_stockin_detail_id=? and inv_type=\"IN\" and %2=?")
            .arg(book_.table, book_.storeField),
        {stockinDetailId, store});
}

void StockCardMaintenance::removeIssueLines(qint64 issueLineId)
{
    source_.getDataSet(QStringLiteral("delete from %1 where %2=? and inv_type=\"OUT\"")
                           .arg(book_.table, book_.issueLineField),
                       {issueLineId});
}

void StockCardMaintenance::repairLotBalances()
{
    // Null needs its own statement beside the negative case, because null<0 is not true in SQL and
    // such rows would be missed.
    static const char* const statements[] = {
        "update ds_stockcard set balance_bylot=balance where balance_bylot<0",
        "update ds_stockcard set balance_bylot=balance where balance_bylot is null",
        "update ds_stockcard set income_bylot=income where income_bylot<0",
        "update ds_stockcard set income_bylot=income where income_bylot is null",
        "update ds_stockout_detail o set o.ds_stockin_detail_id=(select min(i.ds_stockin_detail_id) "
        "from ds_stockin_detail i where i.icode=o.icode and i.qty_in>0) "
        "where o.ds_stockin_detail_id is null",
    };
    // The statements run one by one with no transaction opened here, so the order of the array is
    // the order of the changes.
    for (const char* statement : statements)
        source_.getDataSet(QString::fromLatin1(statement));
}

void StockCardMaintenance::correctLotNumber(qint64 stockinDetailId, const QString& lotNo,
                                            const QDate& expireDate, std::optional<qint64> stockoutDetailId)
{
    // The lot number is stored on the receipt line, the card and the issue line, so the copies
    // change in one transaction, committed after the last update.
    Transaction tx(source_);
    source_.getDataSet(
        QStringLiteral("update ds_stockin_detail set lot_no=?, expire_date=? where ds_stockin_detail_id=?"),
        {lotNo, expireDate, stockinDetailId});
    // Card lines are grouped by their own lot number in lotBalances(), so they must change with
    // the receipt line. The expiry is written to the receipt line only.
    source_.getDataSet(QStringLiteral("update ds_stockcard set lot_no=? where ds_stockin_detail_id=?"),
                       {lotNo, stockinDetailId});
    if (stockoutDetailId)
        source_.getDataSet(
            QStringLiteral("update ds_stockout_detail set lot_no=? where ds_stockout_detail_id=?"),
            {lotNo, *stockoutDetailId});
    tx.commit();
}

}  // namespace orvane
