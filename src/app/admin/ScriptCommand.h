#pragma once

#include "AdminCommand.h"

namespace orvane::admin {

// script FILE [--dw] [--db NAME] [--dw-host H --dw-port P --dw-user U]:
// runs a script program (UTF-8 text) headless against the database of the
// settings file, or with --dw against the data-centre server. ShowMessage,
// WriteLn and messages go to standard output; faults to standard error as
// FILE:line:column: message, with exit status 1. Questions are answered no,
// inputs and file choices as cancelled.
int runScript(const Args& args);

}  // namespace orvane::admin
