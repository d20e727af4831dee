/*
 * Turns the SECURITY section into MySQL parameters and reopens a session with them. It reads the
 * same keys that ConnectionSettings::save writes, so the two must change together.
 */
#include "core/app/LocalConnection.h"

#include "core/util/SessionState.h"
#include "core/util/Settings.h"

namespace orvane {

MysqlParams localConnectionParams(const Settings& settings, const StoredPasswordCipher* cipher)
{
    const QString security = QStringLiteral("SECURITY");
    MysqlParams params;
    params.host = settings.value(security, QStringLiteral("DB_SERVER"));
    params.port = unsigned(settings.dbPort());
    params.database = settings.value(security, QStringLiteral("DB_NAME"));
    params.user = settings.value(security, QStringLiteral("USERNAME"));
    if (cipher)
        params.password = settings.secret(security, QStringLiteral("PASSWORD"), *cipher);
    return params;
}

bool checkConnection(MysqlSession& mysql, const Settings& settings, const StoredPasswordCipher* cipher,
                     SessionState& session)
{
    const MysqlParams params = localConnectionParams(settings, cipher);
    const bool opened = mysql.reopen(params);
    // Set whether or not the reopening succeeded: after a failure the session values name the
    // server and database that were tried, and only the returned bool tells the difference.
    session.dbServerName = params.host;
    session.dbName = params.database;
    return opened;
}

}  // namespace orvane
