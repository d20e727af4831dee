#pragma once

#include "AdminCommand.h"

#include "core/db/MysqlSession.h"
#include "core/source/LocalSource.h"
#include "online/DwSource.h"

#include <memory>

namespace orvane::admin {

// Commands on the data-centre server: the unit's own, found by the lookup
// at the web service with the hospital code of the settings file's
// database, or the one given with --dw-host HOST --dw-port PORT --dw-user
// USER (the password from ORVANE_DW_PASSWORD, else asked for; never an
// argument, so that it stays out of process lists and shell histories).

// The databases of a command that may work on the data-centre server: the
// local one of the settings file ("--db NAME" for another), and with "--dw"
// the server above (always, when `online` is set); those options are taken
// out of args.
class CommandSources {
public:
    explicit CommandSources(Args& args, bool online = false);

    LocalSource& local() { return local_; }
    // The data-centre server with --dw, else the local database.
    DataSource& active();
    bool online() const { return remote_ != nullptr; }
    DwSource& remote() { return *remote_; }  // only when online()

private:
    MysqlSession session_;
    LocalSource local_{session_};
    std::unique_ptr<DwSource> remote_;
};

// dw-sql STATEMENT [--param V]...: as `sql`, through orvane-dw.
int runDwSql(const Args& args);
// dw-serial NAME: draws and prints the next key of a data-centre counter.
int runDwSerial(const Args& args);

}  // namespace orvane::admin
