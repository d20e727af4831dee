#pragma once

#include "core/source/DataSource.h"

namespace orvane {

// The main store's lot picker (SelectProductInStockForm): the card lines of
// one store grouped by item and lot key (LotKey.h), each group with its
// quantity on hand (qty_balance = received, free goods included, less
// issued) and the values of its oldest receipt line (lowest id: the lot an
// issue from the group takes, its expiry and cost).
//
// Fields: icode, name (display name), lot_no, qty_in, qty_out, qty_balance,
// ds_stockin_detail_id, inv_datetime, expire_date, in_price, balance (the
// item's balance in this store: its newest card line there), last_price
// (in_price of the item's newest receipt line), first_expiry ("Y" on each
// item's lot with stock that expires first: a hint, the order stays).
// Ordered by display name, then the largest lots first (equal ones oldest
// receipt line first).
class SelectProductInStock {
public:
    explicit SelectProductInStock(DataSource& source) : source_(source) {}

    // Groups whose display name contains the trimmed text; items in use
    // unless `includeCancelled`; only groups holding stock unless
    // `includeEmpty`.
    RecordSet& search(qint64 store, const QString& text, bool includeEmpty, bool includeCancelled);
    RecordSet& rows() { return rows_; }

private:
    DataSource& source_;
    RecordSet rows_;
};

}  // namespace orvane
