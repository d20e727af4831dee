/*
 * Gives the admin commands their database access: connection parameters from the settings file,
 * SQL files run on a session, and result rows printed as text. A command usually calls
 * connectionFromSettings first, because that also removes --db from its arguments, and opens its
 * own session with the result. schemaDir and runSqlFile work as a pair when a schema is applied.
 */
#include "AdminDatabase.h"

#include "core/data/RecordSet.h"
#include "core/db/SqlScript.h"
#include "core/util/DeploymentSettings.h"
#include "core/util/Settings.h"
#include "core/util/StoredPasswordCipher.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace orvane::admin {

namespace {

// Tabs, line breaks and backslashes escaped as the mariadb client's batch
// mode writes them, so that every row stays one line.
std::string cell(const RecordSet& rows, int field)
{
    if (rows.isNull(field))
        return "NULL";
    QString text = rows.asString(field);
    // Backslashes go first. Done last, this step would double the backslashes the other
    // replacements add, and a tab would come out as \\t instead of \t.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return text.toStdString();
}

}  // namespace

void printRows(RecordSet& rows)
{
    for (int f = 0; f < rows.fieldCount(); ++f)
        std::cout << (f ? "\t" : "") << rows.field(f).name.toStdString();
    std::cout << '\n';
    // A result without rows skips this loop and still leaves the header line printed.
    for (rows.first(); !rows.eof(); rows.next()) {
        for (int f = 0; f < rows.fieldCount(); ++f)
            std::cout << (f ? "\t" : "") << cell(rows, f);
        std::cout << '\n';
    }
}

MysqlParams connectionFromSettings(Args& args)
{
    const Settings settings(Settings::defaultFilePath());
    const StoredPasswordCipher cipher(DeploymentSettings::load().settingsKeyPhrase());
    MysqlParams params;
    params.host = settings.value(QStringLiteral("SECURITY"), QStringLiteral("DB_SERVER"));
    params.port = unsigned(settings.dbPort());
    params.user = settings.value(QStringLiteral("SECURITY"), QStringLiteral("USERNAME"));
    params.password = settings.secret(QStringLiteral("SECURITY"), QStringLiteral("PASSWORD"), cipher);
    params.database = settings.value(QStringLiteral("SECURITY"), QStringLiteral("DB_NAME"));
    // Taken even when the settings name a database, so that --db is gone from args before the
    // caller's expectPositional would refuse it. Without the option the settings' database stays.
    const std::string db = takeOption(args, "db");
    if (!db.empty())
        params.database = QString::fromStdString(db);
    return params;
}

std::filesystem::path schemaDir()
{
    // A variable that is set but empty counts as not set. The folder it names is returned
    // unchecked, unlike the source tree below.
    if (const char* dir = std::getenv("ORVANE_SCHEMA_DIR"); dir && *dir)
        return dir;
    const std::filesystem::path built = std::filesystem::path(ORVANE_SOURCE_DIR) / "schema";
    if (std::filesystem::is_directory(built))
        return built;
    return "/usr/share/orvane/schema";
}

void runSqlFile(MysqlSession& session, const std::filesystem::path& file)
{
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + file.string());
    // Statements run in file order, and an exception from one stops the rest. No transaction is
    // opened here to undo the earlier ones.
    for (const QString& statement : splitSqlScript(QString::fromUtf8(in.readAll())))
        session.execute(statement);
}

}  // namespace orvane::admin
