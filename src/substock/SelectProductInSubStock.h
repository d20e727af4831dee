#pragma once

#include "core/source/DataSource.h"

namespace orvane {

// The search of the local lot picker (SelectProductInSubStockForm): the
// lots of one sub-stock as its card groups them (store, item, lot key; the
// balance is the sum of qty_in - qty_out, free goods included), every lot
// also when nothing is left. A group issues from its oldest receipt line.
//
// Columns department_id, icode, name (display name), lot_no, qty_in,
// qty_out, qty_balance, ds_stockin_detail_id, inv_datetime, expire_date (of
// the main-stock lot), last_price (the item's newest receipt line into the
// sub-stock). Ordered by name, then lot. The same grouping is the limit the
// issue's save checks again under its locks (LotGroupLimit::localSubStock).
class SelectProductInSubStock {
public:
    explicit SelectProductInSubStock(DataSource& source) : source_(source) {}

    // Lots whose item's display name contains the trimmed text.
    RecordSet& search(qint64 departmentId, const QString& text);
    RecordSet& rows() { return rows_; }

private:
    DataSource& source_;
    RecordSet rows_;
};

}  // namespace orvane
