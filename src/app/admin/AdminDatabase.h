#pragma once

#include "AdminCommand.h"
#include "CommandLine.h"

#include "core/db/MysqlSession.h"

#include <QString>

#include <filesystem>

namespace orvane {
class RecordSet;
}

namespace orvane::admin {

// A command-line argument (UTF-8) as text.
inline QString argText(const std::string& arg)
{
    return QString::fromStdString(arg);
}

// The MySQL connection of the settings file (section SECURITY, the stored
// password deciphered with the deployment's key phrase). "--db NAME" in args
// names another database on the same server; it is taken out of args.
MysqlParams connectionFromSettings(Args& args);

// Prints the rows as the mariadb client's batch mode does: a header line of
// field names, then one line per row, fields separated by tabs, with tabs,
// line breaks and backslashes escaped and NULL for a null value.
void printRows(RecordSet& rows);

// The schema/ folder: ORVANE_SCHEMA_DIR, else the source tree the program
// was built from, else /usr/share/orvane/schema.
std::filesystem::path schemaDir();

// Runs every statement of an SQL file (UTF-8) on the session.
void runSqlFile(MysqlSession& session, const std::filesystem::path& file);

}  // namespace orvane::admin
