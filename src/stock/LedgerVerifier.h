#pragma once

#include "core/source/DataSource.h"
#include "stock/CardBook.h"

#include <optional>
#include <vector>

namespace orvane {

// Checks the running balances of a stock card.
//
// What is checked, line by line in key order, per store and item and per
// store, item and lot (the lot is ds_stockin_detail_id, or the lot key of
// lot_no on the online sub-stock card, LotKey.h):
//   - arithmetic: balance = income + qty_in - qty_out, and likewise for the
//     lot balances (an online "IN" line adds only the paid quantity to its
//     lot: 0 <= balance_bylot - income_bylot <= qty_in);
//   - item chain: income = balance of the previous line of the store and item
//     (0 for the first line);
//   - lot chain: income_bylot = balance_bylot of the previous line of the lot
//     (0 for the first; a main-stock "IN" line always starts its lot at 0).
// Breaks the rules themselves make are reported with their cause and do not
// count as damage:
//   - an "ADJ" line written by an older client read the item's balance, and
//     the lot's, in any store (adjustments now read them in their store);
//   - the repair of lot balances copies the item balances into the lot ones;
//   - a lot whose receipt line was removed starts without its "IN" line.
class LedgerVerifier {
public:
    struct Break {
        qint64 lineId = 0;
        std::optional<qint64> previousLineId;
        qint64 store = 0;
        QString icode;
        QString lot;    // empty for item-level breaks
        QString what;   // which check failed, with the values
        QString cause;  // empty when no rule explains it
        bool explained() const { return !cause.isEmpty(); }
    };

    LedgerVerifier(DataSource& source, const CardBook& book);

    // A lot that issues drove below zero: a finding, not a break (older data
    // and older clients, which did not re-check a lot under the save's locks,
    // may have left such lots).
    struct NegativeLot {
        qint64 store = 0;
        QString icode;
        QString lot;
        qint64 firstLineId = 0;  // the first issue line that left the lot below zero
        qint64 lowest = 0;       // the lowest lot balance an issue left
    };

    // Every break of the card, or of one store.
    std::vector<Break> verify(std::optional<qint64> store = std::nullopt) const;
    // Every lot an "OUT" line left below zero, on the card or in one store.
    std::vector<NegativeLot> negativeLots(std::optional<qint64> store = std::nullopt) const;

private:
    QString lotExpression() const;

    DataSource& source_;
    const CardBook& book_;
};

}  // namespace orvane
