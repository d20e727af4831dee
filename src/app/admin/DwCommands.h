#pragma once

#include "AdminCommand.h"

#include "online/DwEndpoint.h"

namespace orvane {
class DataSource;
}

namespace orvane::admin {

// Commands on the data-centre server: the unit's own, found by the lookup
// at the web service with the hospital code of the settings file's
// database, or the one given with --dw-host HOST --dw-port PORT --dw-user
// USER (the password from ORVANE_DW_PASSWORD, else asked for; never an
// argument, so that it stays out of process lists and shell histories).

// The server of --dw-host/--dw-port/--dw-user (taken out of args), else the
// one the web service names for the hospital code of `local`.
DwEndpoint dataCentreEndpoint(Args& args, DataSource& local);

// dw-sql STATEMENT [--param V]...: as `sql`, through orvane-dw.
int runDwSql(const Args& args);
// dw-serial NAME: draws and prints the next key of a data-centre counter.
int runDwSerial(const Args& args);

}  // namespace orvane::admin
