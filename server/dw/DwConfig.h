#pragma once

#include "core/db/MysqlSession.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstddef>

namespace orvane::dw {

// The server's configuration file (JSON, docs/formats/dw-wire.md):
// where it listens, its TLS files, its database account, the users file, the
// audit log and its limits. Relative paths are taken from the file's folder.
struct DwConfig {
    QString listenAddress = QStringLiteral("127.0.0.1");
    int port = 8086;
    QString tlsCertificate;  // both set: HTTPS only
    QString tlsKey;
    // Without TLS, clients outside this computer (not loopback) are refused
    // unless this is set: for a closed network only.
    bool allowCleartextNetwork = false;

    MysqlParams database;  // the environment's ORVANE_DW_DB_PASSWORD overrides the password
    // The databases a session may choose with `use` / DW_SetDBName; by
    // default the configured database alone.
    QStringList databases;
    QString usersFile;
    QString auditLog;  // empty: the audit lines go to standard error

    std::size_t maxRequestBytes = 64 * 1024 * 1024;
    qint64 maxRows = 1'000'000;
    int maxSessions = 64;
    std::chrono::seconds statementTimeout{300};
    std::chrono::seconds sessionIdle{900};
    // A client's connection: its request line and headers must arrive
    // within headerTimeout, its body within requestTimeout after them; a
    // kept-alive connection is closed after connectionIdle without a
    // request; one address may keep connectionsPerAddress open.
    std::chrono::seconds headerTimeout{10};
    std::chrono::seconds requestTimeout{60};
    std::chrono::seconds connectionIdle{30};
    int connectionsPerAddress = 32;
    // A response write that makes no progress for this long (a client that
    // stopped reading) ends the connection, and what the response held.
    std::chrono::seconds writeTimeout{60};

    bool usesTls() const { return !tlsCertificate.isEmpty(); }

    // Throws std::runtime_error naming the file and the problem.
    static DwConfig load(const QString& path);
};

}  // namespace orvane::dw
