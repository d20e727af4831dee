#pragma once

#include "core/db/MysqlSession.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>

namespace orvane::portal {

// What orvane-portal reads from its INI file (docs/portal.md). Relative
// folders are taken from the file's own folder. The database password may
// also come from the environment (ORVANE_PORTAL_DB_PASSWORD), which wins, so
// that the file need not hold it.
struct PortalConfig {
    QString listenAddress = QStringLiteral("127.0.0.1");
    int port = 8480;  // 0: any free port (printed at start)
    int threads = 8;
    // A client's connection: headers within headerSeconds, the body within
    // requestSeconds after them, closed after idleSeconds without a request;
    // one address may keep connectionsPerAddress open.
    int headerSeconds = 10;
    int requestSeconds = 60;
    int idleSeconds = 30;
    int connectionsPerAddress = 16;
    QString tlsCertificate;  // both set: HTTPS only
    QString tlsKey;

    MysqlParams database;
    bool databasePasswordInFile = false;

    // Client networks allowed to ask the data-centre lookup, as CIDR texts;
    // empty: every network.
    QStringList lookupAllow;

    QString versionsFolder;
    QString packagesFolder;
    QString manualFolder;
    QString newsFolder;

    // SHA-256 of the publishing token; empty: publishing and upload are off.
    QByteArray publishTokenHash;
    std::size_t uploadMaxBytes = 32u << 20;

    bool tls() const { return !tlsCertificate.isEmpty(); }

    // Throws std::runtime_error naming the file and the key that is wrong.
    static PortalConfig load(const QString& path);
};

}  // namespace orvane::portal
