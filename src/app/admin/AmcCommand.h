#pragma once

#include "AdminCommand.h"

namespace orvane::admin {

// amc --department D [--month BE-YYYY-MM] [--target-months N]: prints a
// unit's consumption-based order suggestion per item, the figures of the
// requisition's "แนะนำ (AMC)" column (ConsumptionSuggestion): the closed
// months averaged, each item's consumption per month (a stock-out month
// marked *), AMC, stock, usable stock and the suggestion. The month is the
// requisition's (default the current one; a past month is taken as of its
// first day). --target-months stores the unit's setting first. Reads the
// settings file's database, or the data-centre server with --dw (options as
// in DwCommands.h).
int runAmc(const Args& args);

}  // namespace orvane::admin
