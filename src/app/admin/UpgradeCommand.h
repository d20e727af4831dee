#pragma once

#include "AdminCommand.h"

namespace orvane::admin {

// upgrade [--package FILE] [--db NAME]
int runUpgrade(const Args& args);

}  // namespace orvane::admin
