/*
 * Runs single operations on the settings file's database: a statement, a counter key or an access
 * check. Each handler checks its arguments first and then creates a Database, whose constructor
 * connects, so a wrong argument count fails without touching the server. The connection lasts
 * until the handler returns.
 */
#include "DatabaseCommands.h"

#include "AdminDatabase.h"
#include "StatementParams.h"

#include "core/data/RecordSetFile.h"
#include "core/db/CheckConnection.h"
#include "core/source/AccessRights.h"
#include "core/source/LocalSource.h"
#include "core/util/DeploymentSettings.h"
#include "core/util/SessionState.h"
#include "core/util/Settings.h"
#include "core/util/StoredPasswordCipher.h"

#include <iostream>
#include <optional>
#include <stdexcept>

namespace orvane::admin {

namespace {

// The session of the settings file, opened or failing with the server's message.
class Database {
public:
    Database()
    {
        const DeploymentSettings deployment = DeploymentSettings::load();
        if (!deployment.settingsKeyPhrase().isEmpty())
            cipher_.emplace(deployment.settingsKeyPhrase());
        const Settings settings(Settings::defaultFilePath());
        // The cipher is passed only when the deployment has a key phrase; otherwise the pointer is
        // null.
        session_.open(mysqlParamsFromSettings(settings, cipher_ ? &*cipher_ : nullptr));
    }
    LocalSource& source() { return source_; }

private:
    std::optional<StoredPasswordCipher> cipher_;
    MysqlSession session_;
    // Built from session_, so it must stay declared after it: members are constructed in this
    // order and destroyed in reverse.
    LocalSource source_{session_};
};

}  // namespace

int runSql(const Args& given)
{
    Args args = given;
    const SqlParams params = takeParams(args);
    const QString saveTo = argText(takeOption(args, "save"));
    expectPositional(args, 1);
    expectParamsFit(argText(args[0]), params);

    Database db;
    RecordSet rs = db.source().getDataSet(argText(args[0]), params);
    // No fields means the statement was not a query, so nothing is printed and --save writes no
    // file. A query that finds no rows still has fields and goes on to be printed or saved.
    if (!rs.hasFields())
        return 0;
    if (!saveTo.isEmpty())
        RecordSetFile::save(rs, saveTo);
    else
        printRows(rs);
    return 0;
}

int runSerial(const Args& args)
{
    expectPositional(args, 1);
    Database db;
    std::cout << db.source().serialNumber(argText(args[0])) << '\n';
    return 0;
}

int runPeekSerial(const Args& args)
{
    expectPositional(args, 1);
    Database db;
    std::cout << db.source().peekSerialNumber(argText(args[0])) << '\n';
    return 0;
}

int runAccess(const Args& args)
{
    expectPositional(args, 2);
    Database db;
    // A fresh state with just the login name filled in stands for the signed-in user.
    SessionState state;
    state.currentLoginName = argText(args[0]);
    AccessRights rights(db.source(), state);
    // Both answers exit with 0, so a script has to read the output rather than the status.
    std::cout << (rights.checkAccessRight(argText(args[1])) ? "yes" : "no") << '\n';
    return 0;
}

}  // namespace orvane::admin
