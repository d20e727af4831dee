#pragma once

#include "core/db/MysqlSession.h"

namespace orvane {

class UiServices;

// Provisioning of an empty MySQL server from the connection settings window:
// the database with the Thai character set, then the HIS base tables and
// the first administrator. Each step opens a connection of its own with the
// parameters given; messages go through UiServices.
class DatabaseProvisioner {
public:
    DatabaseProvisioner(MysqlParams params, UiServices& ui);

    // "สร้าง Database": creates the database named in the parameters,
    // back-quoted, with CHARACTER SET tis620 COLLATE tis620_thai_ci. A name
    // holding a back-quote is refused; an existing database is no error.
    // A connection failure shows "Connect Error !!!" and the server's
    // message and stops; otherwise "Done !!! ". True when done.
    bool createDatabase();

    // "สร้างตารางเริ่มต้น": asks for the first administrator's password twice
    // (cancel stops; an empty or unconfirmed password is refused), creates
    // the base tables that are missing and the access name ADMIN, and adds
    // the user "admin" with rights "[][ADMIN]" unless it exists (an existing
    // administrator keeps the password it has). True when done.
    bool createBaseTables();

    // Splits an SQL script into statements: ";" ends a statement at a line
    // end; lines starting with "--" are comments.
    static QStringList statementsOf(const QString& script);

private:
    bool connect(MysqlSession& mysql, bool withDatabase);

    MysqlParams params_;
    UiServices& ui_;
};

}  // namespace orvane
