#pragma once

#include <QString>

namespace orvane {

// One item of a local sub-stock month summary (ds_substock_summary_detail):
// brought forward, received and dispensed by the HIS in the month, and
// balance = income + qtyIn - hosxpOut.
struct SubStockSummaryLine {
    QString icode;
    QString name;  // the item's display name
    int income = 0;
    int qtyIn = 0;
    int hosxpOut = 0;
    int balance = 0;

    bool operator==(const SubStockSummaryLine&) const = default;
};

}  // namespace orvane
