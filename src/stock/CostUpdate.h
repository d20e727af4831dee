#pragma once

#include "core/source/DataSource.h"

namespace orvane {

// The HIS's item costs brought up to the main store's latest purchase
// (UpdateCostHosxPForm): drugs (drugitems) and supplies (nondrugitems),
// each with its own cost, the cost of s_drugitems and ds_cost = the
// in_price of the item's newest purchase receipt line (returns do not
// count). `source` outlives it; errors are DatabaseError.
class CostUpdate {
public:
    explicit CostUpdate(DataSource& source) : source_(source) {}

    // Fields name, icode, drugitems (its unitcost), s_drugitems (cost), ds_cost.
    void load();
    RecordSet& drugs() { return drugs_; }
    RecordSet& supplies() { return supplies_; }

    // "Update": unitcost and s_drugitems.cost := ds_cost for every item that
    // has one; returns the log lines (" Update " + icode), drugs first.
    QStringList update();

private:
    DataSource& source_;
    RecordSet drugs_;
    RecordSet supplies_;
};

}  // namespace orvane
