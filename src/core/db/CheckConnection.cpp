/*
 * Builds connection parameters from the settings and reopens the session with them, then copies
 * host and database into the shared state whatever the outcome.
 */
#include "core/db/CheckConnection.h"

#include "core/util/SessionState.h"
#include "core/util/Settings.h"
#include "core/util/StoredPasswordCipher.h"

namespace orvane {

MysqlParams mysqlParamsFromSettings(const Settings& settings, const StoredPasswordCipher* cipher)
{
    const QString security = QStringLiteral("SECURITY");
    MysqlParams params;
    params.host = settings.value(security, QStringLiteral("DB_SERVER"));
    params.database = settings.value(security, QStringLiteral("DB_NAME"));
    params.user = settings.value(security, QStringLiteral("USERNAME"));
    params.port = unsigned(settings.dbPort());
    // Without a cipher the password keeps its default; the stored text is not passed on.
    if (cipher)
        params.password = settings.secret(security, QStringLiteral("PASSWORD"), *cipher);
    return params;
}

bool checkConnection(MysqlSession& session, const Settings& settings, const StoredPasswordCipher* cipher,
                     SessionState& state)
{
    const MysqlParams params = mysqlParamsFromSettings(settings, cipher);
    const bool connected = session.reopen(params);
    // Taken from the parameters, so a failed attempt still shows which server was meant.
    state.dbServerName = params.host;
    state.dbName = params.database;
    return connected;
}

}  // namespace orvane
