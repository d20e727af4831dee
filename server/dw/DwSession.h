#pragma once

#include "core/db/DatabaseError.h"
#include "core/db/MysqlSession.h"
#include "core/source/LocalSource.h"
#include "core/source/SerialCounter.h"

#include <QString>

#include <chrono>
#include <mutex>
#include <string>

namespace orvane::dw {

// One signed-in client: its database connection (where "use", transactions
// and named locks live) and the LocalSource over it. Closing the connection
// rolls back an open transaction and releases the session's named locks.
// Requests of one session run one at a time (lock `busy`).
class DwSession {
public:
    using Clock = std::chrono::steady_clock;

    // Connects with the server's account; throws DatabaseError.
    // `credential` is the account's credential at sign-in (UserStore);
    // `wire` the wire version the client named there.
    DwSession(std::string token, QString account, std::string credential, QString address, int wire,
              const MysqlParams& database, std::chrono::seconds statementTimeout);
    DwSession(const DwSession&) = delete;
    DwSession& operator=(const DwSession&) = delete;

    const std::string& token() const { return token_; }
    const QString& account() const { return account_; }
    const std::string& credential() const { return credential_; }
    const QString& address() const { return address_; }
    int wire() const { return wire_; }
    LocalSource& source() { return source_; }

    // The database the session's statements address: the configured one
    // until "use" or DW_SetDBName chooses another. Call after the choice ran.
    const QString& database() const { return database_.database; }
    void setDatabase(const QString& name) { database_.database = name; }
    // Keys of a counter of the session's database, drawn on a connection of
    // their own (outside the session's transaction); throws DatabaseError.
    std::vector<qint64> serialNumbers(const QString& name, int count);

    // False when the database has dropped the connection (restarted, killed)
    // since the last call: checked with a round trip when the session has
    // been idle for a second or more. Marks the session as called now.
    bool connectionAlive();

    std::mutex busy;
    // Named locks taken and not yet released (under `busy`).
    int heldLocks = 0;

private:
    std::string token_;
    QString account_;
    std::string credential_;
    QString address_;
    int wire_;
    MysqlParams database_;
    MysqlSession connection_;
    LocalSource source_;
    SerialCounter counter_;

    Clock::time_point lastCall_ = Clock::now();
};

// The database dropped the connection: what was under way on it (a
// transaction, named locks, the database chosen) is gone with it.
bool isConnectionLost(const DatabaseError& error);
// ...before the statement reached the database: it did not run.
bool isConnectionLostBeforeSending(const DatabaseError& error);

}  // namespace orvane::dw
