#pragma once

#include "AdminCommand.h"

namespace orvane::admin {

// hospital accept-requisition ID [--issue] [--staff NAME] [--db NAME]: the
// hospital store accepts a unit's online requisition on the data-centre
// database and, with --issue, issues goods against it from its lots.
int runHospital(const Args& args);

}  // namespace orvane::admin
