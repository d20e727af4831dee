#pragma once

#include "core/source/DataSource.h"
#include "stock/CardBook.h"

#include <QDate>

#include <optional>

namespace orvane {

// The card operations besides posting: lot balances for choosing stock,
// removal of a document line's card lines, the repair of lot balances and the
// lot number correction. Statements run on the given source; errors are
// DatabaseError.
class StockCardMaintenance {
public:
    StockCardMaintenance(DataSource& source, const CardBook& book);

    // Quantity on hand per lot in a store, from the card lines (not from
    // balance_bylot): grouped by store, item and lot key (LotKey.h), with
    // fields store, icode, lot_no (trimmed), ds_stockin_detail_id (the
    // group's oldest receipt line), qty_in, qty_out, qty_balance. Free goods
    // count as stock (they are inside qty_in).
    // An empty icode lists every item of the store.
    RecordSet lotBalances(qint64 store, const QString& icode = {}) const;

    // The card lines a receipt line wrote ("IN" lines of that lot in the
    // store: on a sub-stock card other departments' receipts of the lot
    // stay) or an issue line wrote ("OUT" lines of that issue line). Other
    // lines of the same lot stay.
    void removeReceiptLines(qint64 stockinDetailId, qint64 store);
    void removeIssueLines(qint64 issueLineId);

    // The five repair statements of the main stock, in order: negative or
    // missing lot balances take the item balance, issue lines without a lot
    // get one received lot of the same item.
    void repairLotBalances();

    // New lot number and expiry of a lot: the receipt line and every main
    // card line of the lot; with an issue line, that line too. Sub-stock
    // card lines keep their copy.
    void correctLotNumber(qint64 stockinDetailId, const QString& lotNo, const QDate& expireDate,
                          std::optional<qint64> stockoutDetailId = std::nullopt);

private:
    DataSource& source_;
    const CardBook& book_;
};

}  // namespace orvane
