#include "DwSession.h"

namespace orvane::dw {

DwSession::DwSession(std::string token, QString account, std::string credential, QString address,
                     const MysqlParams& database, std::chrono::seconds statementTimeout)
    : token_(std::move(token)),
      account_(std::move(account)),
      credential_(std::move(credential)),
      address_(std::move(address)),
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
    return counter_.draw(database_, name, count);
}

}  // namespace orvane::dw
