#pragma once

#include "core/source/DataSource.h"

#include <functional>

namespace orvane {

class StockCardPosting;

// Writes a new receipt of a unit's online sub-stock in one StockCardPosting
// save through the data-centre source: one "IN" line on the unit's card per
// received line (item balance + quantity + free goods, lot balance + quantity),
// then the ds_substockin header, then its ds_substockin_detail lines.
//
// `header` holds the new receipt (department_id, ds_substockin_date, ...);
// `lines` its new lines (icode, lot_no, qty_in, qty_free, ds_stockin_detail_id).
// The receipt's key and the lines' keys are drawn and set in both sets.
// `prepare` adds the caller's locks and conditions to the posting before it
// saves. UserError for a refusal (a quantity out of range, a condition that no
// longer holds, a busy lock), DatabaseError from the server; on any error
// nothing is written, and the sets keep the keys drawn (callers pass copies).
// Returns the receipt's key.
qint64 saveNewOnlineReceipt(DataSource& dw, RecordSet& header, RecordSet& lines, const QString& staff,
                            const std::function<void(StockCardPosting&)>& prepare = {});

}  // namespace orvane
