#pragma once

#include "AdminCommand.h"

namespace orvane::admin {

// db create NAME | db apply-schema [--his-fixture] [--db NAME]
int runDb(const Args& args);
// verify-ledger [--store ID] [--card main|sub|online] [--db NAME]
int runVerifyLedger(const Args& args);

}  // namespace orvane::admin
