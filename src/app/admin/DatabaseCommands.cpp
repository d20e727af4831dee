#include "DatabaseCommands.h"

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

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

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

// Tabs, line breaks and backslashes escaped as the mariadb client's batch
// mode writes them, so that every row stays one line.
std::string cell(const RecordSet& rs, int field)
{
    if (rs.isNull(field))
        return "NULL";
    QString text = rs.asString(field);
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return text.toStdString();
}

void printRows(RecordSet& rs)
{
    for (int f = 0; f < rs.fieldCount(); ++f)
        std::cout << (f ? "\t" : "") << rs.field(f).name.toStdString();
    std::cout << '\n';
    for (rs.first(); !rs.eof(); rs.next()) {
        for (int f = 0; f < rs.fieldCount(); ++f) {
            if (f)
                std::cout << '\t';
            std::cout << cell(rs, f);
        }
        std::cout << '\n';
    }
}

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
            params << q(args[++i]);
        else if (args[i] == "--save")
            saveTo = q(args[++i]);
        else if (!statement)
            statement = q(args[i]);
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
    std::cout << db.source().serialNumber(q(args[0])) << '\n';
    return 0;
}

int runPeekSerial(const Args& args)
{
    if (args.size() != 1)
        throw std::invalid_argument("usage: peek-serial NAME");
    Database db;
    std::cout << db.source().peekSerialNumber(q(args[0])) << '\n';
    return 0;
}

int runAccess(const Args& args)
{
    if (args.size() != 2)
        throw std::invalid_argument("usage: access LOGIN RIGHT");
    Database db;
    SessionState state;
    state.currentLoginName = q(args[0]);
    AccessRights rights(db.source(), state);
    std::cout << (rights.checkAccessRight(q(args[1])) ? "yes" : "no") << '\n';
    return 0;
}

}  // namespace orvane::admin
