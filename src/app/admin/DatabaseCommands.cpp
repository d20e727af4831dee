#include "DatabaseCommands.h"

#include "AdminDatabase.h"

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
        session_.open(mysqlParamsFromSettings(settings, cipher_ ? &*cipher_ : nullptr));
    }
    LocalSource& source() { return source_; }

private:
    std::optional<StoredPasswordCipher> cipher_;
    MysqlSession session_;
    LocalSource source_{session_};
};

}  // namespace

int runSql(const Args& args)
{
    std::optional<QString> statement;
    std::optional<QString> saveTo;
    SqlParams params;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "--param" || args[i] == "--save") && i + 1 >= args.size())
            throw std::invalid_argument(args[i] + " needs a value");
        if (args[i] == "--param")
            params << argText(args[++i]);
        else if (args[i] == "--save")
            saveTo = argText(args[++i]);
        else if (!statement)
            statement = argText(args[i]);
        else
            throw std::invalid_argument("usage: sql STATEMENT [--param VALUE]... [--save FILE]");
    }
    if (!statement)
        throw std::invalid_argument("usage: sql STATEMENT [--param VALUE]... [--save FILE]");

    Database db;
    RecordSet rs = db.source().getDataSet(*statement, params);
    if (!rs.hasFields())
        return 0;
    if (saveTo)
        RecordSetFile::save(rs, *saveTo);
    else
        printRows(rs);
    return 0;
}

int runSerial(const Args& args)
{
    if (args.size() != 1)
        throw std::invalid_argument("usage: serial NAME");
    Database db;
    std::cout << db.source().serialNumber(argText(args[0])) << '\n';
    return 0;
}

int runPeekSerial(const Args& args)
{
    if (args.size() != 1)
        throw std::invalid_argument("usage: peek-serial NAME");
    Database db;
    std::cout << db.source().peekSerialNumber(argText(args[0])) << '\n';
    return 0;
}

int runAccess(const Args& args)
{
    if (args.size() != 2)
        throw std::invalid_argument("usage: access LOGIN RIGHT");
    Database db;
    SessionState state;
    state.currentLoginName = argText(args[0]);
    AccessRights rights(db.source(), state);
    std::cout << (rights.checkAccessRight(argText(args[1])) ? "yes" : "no") << '\n';
    return 0;
}

}  // namespace orvane::admin
