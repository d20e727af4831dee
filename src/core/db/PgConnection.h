#pragma once

#include "core/db/PgResult.h"

#include <QString>
#include <QVariant>

#include <libpq-fe.h>

namespace orvane {

// Where a PostgreSQL connection goes.
struct PgParams {
    QString host;
    unsigned port = 5432;
    QString database;
    QString user;
    QString password;
};

// One libpq connection (UTF-8). Values are bound to the `?` placeholders of
// a statement (outside literals, quoted names and comments) as real
// parameters; null is an invalid QVariant. Failures raise DatabaseError with
// the server's message.
class PgConnection {
public:
    PgConnection() = default;
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Closes any open connection, then connects; false on failure, with the
    // reason in lastError().
    bool open(const PgParams& params);
    void close();
    bool isOpen() const { return pg_ != nullptr; }
    QString lastError() const { return lastError_; }

    // Runs a statement as written (no quote conversion). `notConnected` is
    // the message raised when the connection is not open.
    PgResult run(const QString& sql, const QVariantList& values, const QString& notConnected);

private:
    PGconn* pg_ = nullptr;
    QString lastError_;
};

}  // namespace orvane
