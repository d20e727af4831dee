#pragma once

#include "AdminCommand.h"

namespace orvane::admin {

// expiry [--months N] [--store ID] [--db NAME]: the main stores' lots with
// stock that expire within N months (the settings' Q/ExpireAlertMonths, 6
// when unset), expired ones first, one line per item and one per lot.
int runExpiry(const Args& args);

}  // namespace orvane::admin
