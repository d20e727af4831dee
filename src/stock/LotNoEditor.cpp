/*
 * Reads a lot for correction and writes its new number and expiry back. Reading starts from a
 * receipt line or an issue line and ends in the same Lot; saving checks the input, locks each
 * store and item the lot has on the main card, then hands the change to the card maintenance.
 */
#include "stock/LotNoEditor.h"

#include "core/source/NamedLocks.h"
#include "stock/ItemDisplayName.h"
#include "stock/StockCardMaintenance.h"
#include "stock/StockCardPosting.h"
#include "stock/StockInEditor.h"

namespace orvane {

// Both queries return the same four columns. From an issue line the number is the issue's own,
// while the expiry comes from the receipt line.
std::optional<LotNoEditor::Lot> LotNoEditor::read(qint64 lineId, bool fromIssueLine)
{
    const QString name = itemDisplayNameSql(QStringLiteral("s"));
    const RecordSet row =
        fromIssueLine
            ? source_.getDataSet(
                  QStringLiteral(
                      "select %1, o.ds_stockin_detail_id, d.expire_date, o.lot_no"
                      " from ds_stockout_detail o"
                      " left join ds_stockin_detail d on d.ds_stockin_detail_id=o.ds_stockin_detail_id"
                      " left join s_drugitems s on s.icode=o.icode"
                      " where o.ds_stockout_detail_id=?")
                      .arg(name),
                  {lineId})
            : source_.getDataSet(
                  QStringLiteral("select %1, d.ds_stockin_detail_id, d.expire_date, d.lot_no"
                                 " from ds_stockin_detail d left join s_drugitems s on s.icode=d.icode"
                                 " where d.ds_stockin_detail_id=?")
                      .arg(name),
                  {lineId});
    // A line without a positive lot id has no lot to correct and counts as absent.
    if (row.isEmpty() || row.asInteger(1) <= 0)
        return std::nullopt;
    Lot lot{row.asString(0), row.asInteger(1), std::nullopt, row.value(2).toDate(), row.asString(3)};
    // Carried to save() so that the issue line is renumbered as well.
    if (fromIssueLine)
        lot.issueLineId = lineId;
    return lot;
}

bool LotNoEditor::save(const Lot& lot)
{
    if (lot.lotNo.trimmed().isEmpty()) {
        ui_.message(StockInEditor::kNoLot);
        return false;
    }
    // A missing expiry arrives here as an invalid date.
    if (!lot.expireDate.isValid()) {
        ui_.message(StockInEditor::kNoExpiry);
        return false;
    }
    QStringList names;
    const RecordSet items = source_.getDataSet(
        QStringLiteral("select distinct warehouse_id, icode from ds_stockcard where ds_stockin_detail_id=?"),
        {lot.lotId});
    for (int r = 0; r < items.rowCount(); ++r)
        names << StockCardPosting::lockName(CardBook::mainStock(), items.valueAt(r, 0).toLongLong(),
                                            items.valueAt(r, 1).toString());
    // Sorted, so that two saves needing the same locks ask for them in the same order and cannot
    // each hold what the other waits for.
    names.sort();
    // Must stay a named object: the locks are held until the function returns, after the
    // correction is done.
    const NamedLocks locks(source_, names, std::chrono::seconds(10), StockCardPosting::kBusyMessage);
    StockCardMaintenance(source_, CardBook::mainStock())
        .correctLotNumber(lot.lotId, lot.lotNo.trimmed(), lot.expireDate, lot.issueLineId);
    return true;
}

}  // namespace orvane
