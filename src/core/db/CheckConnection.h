#pragma once

#include "core/db/MysqlSession.h"

namespace orvane {

class Settings;
class StoredPasswordCipher;
struct SessionState;

// Where section SECURITY of the settings file points: DB_SERVER, DB_PORT
// (3306 by default), DB_NAME, USERNAME and PASSWORD deciphered (empty when it
// cannot be deciphered or when no cipher is configured).
MysqlParams mysqlParamsFromSettings(const Settings& settings, const StoredPasswordCipher* cipher);

// Closes the session and opens it again from the settings file. A failure is
// silent: the result is false and the next statement raises the server's
// error. Records the server and database in the session state either way.
bool checkConnection(MysqlSession& session, const Settings& settings, const StoredPasswordCipher* cipher,
                     SessionState& state);

}  // namespace orvane
