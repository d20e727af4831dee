#pragma once

#include "AdminCommand.h"

namespace orvane::admin {

// package new-key SECRET_FILE | package public-key SECRET_FILE | package sign FILE --key SECRET_FILE |
// package build OUT.zip [--schema DIR]
int runPackage(const Args& args);

}  // namespace orvane::admin
