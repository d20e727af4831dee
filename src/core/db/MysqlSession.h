#pragma once

#include "core/db/DatabaseError.h"
#include "core/db/MysqlResult.h"

#include <QString>
#include <QVariant>

#include <mysql.h>

#include <memory>
#include <optional>

namespace orvane {

class StatementLog;

// Where a MySQL session connects.
struct MysqlParams {
    QString host;
    unsigned port = 3306;
    QString user;
    QString password;
    QString database;

    bool operator==(const MysqlParams&) const = default;
};

// One connection to a MySQL/MariaDB server, with the character set "tis620"
// on the wire and Unicode on this side. All text is converted by the
// Windows-874 table; a character that has no byte there is refused with a
// DatabaseError naming it, never replaced.
//
// Values are bound to the `?` placeholders of a statement (outside string
// literals, quoted names and comments) as escaped literals. Null is an invalid
// QVariant; QDate/QDateTime/QTime, numbers, bool, QByteArray (binary) and
// text are accepted; doubles keep their full precision.
//
// UPDATE reports the rows it matched, not only those it changed.
// Every failure raises DatabaseError with the server's message and code.
class MysqlSession {
public:
    MysqlSession();
    ~MysqlSession();
    MysqlSession(const MysqlSession&) = delete;
    MysqlSession& operator=(const MysqlSession&) = delete;

    // Closes any open connection, then connects; throws on failure.
    void open(const MysqlParams& params);
    // As open(), but a failure only returns false: the next statement raises
    // the connection's error.
    bool reopen(const MysqlParams& params);
    void close();
    bool isOpen() const { return mysql_ != nullptr; }
    const MysqlParams& params() const { return params_; }

    // Sends a statement; returns its result (without columns when it gives
    // none). The session is busy until the result is read or destroyed.
    MysqlResult query(const QString& sql, const QVariantList& values = {});
    // Sends a statement and drops any result; the rows affected (matched,
    // for UPDATE).
    qint64 execute(const QString& sql, const QVariantList& values = {});
    quint64 lastInsertId() const;

    // The statement text with the values bound, as TIS-620 bytes.
    QByteArray bind(const QString& sql, const QVariantList& values) const;
    // One value as an SQL literal (NULL, a number, or a quoted, escaped text).
    QByteArray literal(const QVariant& value) const;

    // Every statement sent is recorded here (as written, without values).
    void setStatementLog(StatementLog* log) { log_ = log; }

private:
    MYSQL* connection() const;
    [[noreturn]] void fail() const;
    void send(const QString& sql, const QVariantList& values);

    MYSQL* mysql_ = nullptr;
    MysqlParams params_;
    std::optional<DatabaseError> openError_;
    StatementLog* log_ = nullptr;
};

// Text to TIS-620 bytes for the database; DatabaseError naming the character
// when one has no byte.
QByteArray encodeForDatabase(QStringView text);
// The same for a password: the DatabaseError does not show the character.
QByteArray encodePasswordForDatabase(QStringView password);

}  // namespace orvane
