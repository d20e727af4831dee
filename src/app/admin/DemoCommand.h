#pragma once

#include "AdminCommand.h"

namespace orvane::admin {

// demo-data --hospital DB --unit DB [--portal DB] [--scale N] [--dw-port P] [--net-user PREFIX]
// The databases must exist with their tables (db apply-schema). The unit's
// users get the password in ORVANE_DEMO_PASSWORD. The portal learns only the
// units' data-centre addresses and accounts, never their passwords.
int runDemoData(const Args& args);

}  // namespace orvane::admin
