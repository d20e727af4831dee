#pragma once

#include "core/source/DataSource.h"

namespace orvane {

// The price correction of one issue line, behind DWSubStockOutEditPriceForm:
// only out_price changes; the card stays as written. `dw` outlives it.
class DWSubStockOutEditPrice {
public:
    explicit DWSubStockOutEditPrice(DataSource& dw) : dw_(dw) {}

    void open(qint64 lineId);
    RecordSet& line() { return line_; }
    double price() const { return line_.value(u"out_price").toDouble(); }
    void setPrice(double price);
    // "ดึงจากราคารับเข้า": the in_price of the newest receipt line of the same
    // item and lot (0 when there is none).
    void takeReceiptPrice();
    // "บันทึก".
    void save();

private:
    DataSource& dw_;
    RecordSet line_;
};

}  // namespace orvane
