#pragma once

#include "core/source/DataSource.h"

namespace orvane {

// The price correction of a receipt's lines, behind DwSubstockinPCUEditForm:
// only in_price changes; the card lines stay as written. `dw` outlives it.
class DwSubstockinPCUEditor {
public:
    explicit DwSubstockinPCUEditor(DataSource& dw) : dw_(dw) {}

    // All lines of the receipt, with the item's name.
    void open(qint64 receiptId);
    RecordSet& lines() { return lines_; }

    // "บันทึก": writes the changed prices in one transaction.
    void save();

private:
    DataSource& dw_;
    RecordSet lines_;
};

}  // namespace orvane
