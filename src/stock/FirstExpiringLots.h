#pragma once

#include "core/data/RecordSet.h"

#include <vector>

namespace orvane {

// The lot pickers' hint: per item, the lot with stock that expires first.
// Rows carry icode, qty_balance and expire_date; lots without stock or
// without an expiry date are never the hint. The order of the rows and the
// user's choice stay as they are.

// The rows of each item's first-expiring lot, in row order.
std::vector<int> firstExpiringRows(const RecordSet& rows);

// Sets first_expiry to "Y" on those rows (the field must exist) and keeps the
// set free of changes; the cursor goes to the first row.
void markFirstExpiring(RecordSet& rows);

}  // namespace orvane
