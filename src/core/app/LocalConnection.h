#pragma once

#include "core/db/MysqlSession.h"

namespace orvane {

class Settings;
class StoredPasswordCipher;
struct SessionState;

// The MySQL connection parameters of section SECURITY of the settings file;
// the password deciphered ("" without a cipher or when it cannot be
// deciphered), the port 3306 unless a valid one is set.
MysqlParams localConnectionParams(const Settings& settings, const StoredPasswordCipher* cipher);

// CheckConnection: closes and reopens the session from the settings file and
// records the server and database opened in the session values. A failure
// is silent here (false): the next statement raises the server's error.
bool checkConnection(MysqlSession& mysql, const Settings& settings, const StoredPasswordCipher* cipher,
                     SessionState& session);

}  // namespace orvane
