#pragma once

#include "AdminCommand.h"

namespace orvane::admin {

// Commands on the database of the machine's settings file (the password
// deciphered with the deployment's key phrase).

// sql STATEMENT [--param VALUE]... [--save FILE]: runs the statement as a
// window would; prints a query's rows tab-separated under a header row (or
// saves them as a record-set file); a command prints nothing.
int runSql(const Args& args);
// serial NAME: draws and prints the next key of a counter.
int runSerial(const Args& args);
// peek-serial NAME: prints the key the next draw would give.
int runPeekSerial(const Args& args);
// access LOGIN RIGHT: prints yes or no.
int runAccess(const Args& args);

}  // namespace orvane::admin
