#pragma once

#include "AdminCommand.h"

namespace orvane::admin {

// demo-data --hospital DB --unit DB [--portal DB] [--scale N] [--dw-port P] [--net-user PREFIX]
// The databases must exist with their tables (db apply-schema). Passwords
// come from the environment: ORVANE_DEMO_PASSWORD (the unit's users) and
// ORVANE_DEMO_NET_PASSWORD (the units' data-centre accounts).
int runDemoData(const Args& args);

}  // namespace orvane::admin
