#pragma once

#include "core/source/DataSource.h"

namespace orvane {

// The unit's balance of an item from its latest period summary on the
// data-centre server: over the summary lines of the item and department,
// per summary, sum(income) + sum(qty_in) - (sum(hosxp_out) + sum(qty_out)),
// nulls as 0, of the summary with the highest year and then month. 0 when
// the item has no summary line. Server errors are DatabaseError.
int latestSummaryBalance(DataSource& dw, const QString& icode, qint64 departmentId);

// The expression of that balance over the summary line alias "d" (for
// queries that compute it for many items at once).
QString summaryBalanceSql();

}  // namespace orvane
