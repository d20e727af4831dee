#pragma once

#include "core/source/DataSource.h"
#include "online/MonthSummaryRequest.h"
#include "online/SummaryLine.h"

#include <vector>

namespace orvane {

// The month summary computed step by step, one lot and one item at a time,
// as the summary is defined: a lot's line is looked up among all lines, and
// the dispensing step reads each item's paired HIS code and its dispensing
// total by itself. Slow by design; it is the yardstick the set-based
// MonthSummary is checked and measured against. Writes nothing.
std::vector<SummaryLine> computeMonthSummaryStepByStep(DataSource& dw, DataSource& local,
                                                       const MonthSummaryRequest& request);

}  // namespace orvane
