/*
 * Opens a client's database connection at sign-in, limits its statement time where the server
 * allows, and probes it before a call that follows a pause. Lost connections are told from
 * ordinary statement errors by error code alone, and callers end the session on that answer.
 */
#include "DwSession.h"

namespace orvane::dw {

DwSession::DwSession(std::string token, QString account, std::string credential, QString address, int wire,
                     const MysqlParams& database, std::chrono::seconds statementTimeout)
    : token_(std::move(token)),
      account_(std::move(account)),
      credential_(std::move(credential)),
      address_(std::move(address)),
      wire_(wire),
      database_(database),
      source_(connection_)
{
    connection_.open(database);
    if (statementTimeout.count() > 0) {
        // MariaDB's limit; a MySQL server has no such variable and keeps its own.
        try {
            connection_.execute(QStringLiteral("set session max_statement_time=?"),
                                {qint64(statementTimeout.count())});
        } catch (const DatabaseError&) {
        }
    }
}

std::vector<qint64> DwSession::serialNumbers(const QString& name, int count)
{
    // Uses the session's current database name, so a counter follows an earlier setDatabase().
    return counter_.draw(database_, name, count);
}

bool DwSession::connectionAlive()
{
    const auto now = Clock::now();
    // Calls 0.4 seconds apart skip the probe; after 1 second or more it runs. A connection lost
    // within that second shows up in the call's own statement instead.
    const bool idle = now - lastCall_ >= std::chrono::seconds(1);
    lastCall_ = now;
    if (!idle)
        return true;
    try {
        connection_.execute(QStringLiteral("do 1"));
        return true;
    } catch (const DatabaseError& error) {
        if (isConnectionLost(error))
            return false;
        throw;
    }
}

bool isConnectionLost(const DatabaseError& error)
{
    switch (error.code()) {
        case 1053:  // ER_SERVER_SHUTDOWN
        case 1927:  // ER_CONNECTION_KILLED
        case 2006:  // CR_SERVER_GONE_ERROR
        case 2013:  // CR_SERVER_LOST
        case 2055:  // CR_SERVER_LOST_EXTENDED
        case 4031:  // ER_CLIENT_INTERACTION_TIMEOUT
            return true;
        default:
            return false;
    }
}

bool isConnectionLostBeforeSending(const DatabaseError& error)
{
    return error.code() == 2006;
}

}  // namespace orvane::dw
