#pragma once

#include "core/source/DataSource.h"

#include <vector>

namespace orvane {

// The lot picker's search (DwSelectProductInSubStockForm): the receipt lines
// of the department's latest period summary, one row per item and receipt
// line, with what each still holds for issuing — its summary balance less
// the issues from it that the summary does not contain (SummaryLotLimit,
// the limit the save checks again under its locks).
//
// Columns: department_id, icode, lot_no, qty_balance, name (display name),
// ds_substockin_detail_id, ds_doc_no and ds_substockin_date of the receipt,
// in_price and expire_date of the receipt line, first_expiry ("Y" on each
// item's lot with stock that expires first, a hint: the order and the
// user's choice stay). Ordered by icode, lot_no,
// ds_substockin_detail_id; `dw` outlives it.
class DwSelectProductInSubStock {
public:
    explicit DwSelectProductInSubStock(DataSource& dw) : dw_(dw) {}

    // Rows whose display name or icode contains the trimmed text; without
    // `includeEmpty` only lots that still hold something.
    RecordSet& search(qint64 departmentId, const QString& text, bool includeEmpty);
    RecordSet& rows() { return rows_; }

    // The rows of each item's lot with stock that expires first, in order.
    std::vector<int> firstExpiringRows() const;

private:
    DataSource& dw_;
    RecordSet rows_;
};

}  // namespace orvane
