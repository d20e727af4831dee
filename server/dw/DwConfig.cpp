/*
 * Builds the server's settings from a JSON file. load starts from the defaults declared in
 * DwConfig and replaces those the file gives, reading them through small lookup helpers with a
 * fallback. Parsing and lookups share one try block, so a JSON error comes out as a runtime_error
 * that names the file. The finished values are then checked against each other and their ranges,
 * and a password from the environment is put in last.
 */
#include "DwConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace orvane::dw {

using nlohmann::json;

namespace {

QString text(const json& object, const char* key, const QString& fallback = {})
{
    // The fallback is for an absent key only. A key that is present with another type, null
    // included, throws, and load reports it.
    return object.contains(key) ? QString::fromStdString(object.at(key).get<std::string>()) : fallback;
}

template <typename T>
T number(const json& object, const char* key, T fallback)
{
    return object.contains(key) ? object.at(key).get<T>() : fallback;
}

}  // namespace

DwConfig DwConfig::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the configuration file " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    const QDir folder = QFileInfo(path).absoluteDir();
    // An absolute name stays as it is; "tls/../dw.pem" in a file under /etc/dw becomes
    // /etc/dw/dw.pem. An empty name must stay empty: absoluteFilePath would turn it into the
    // folder itself, and usesTls and the audit log take empty to mean not set.
    const auto resolve = [&](const QString& name) {
        return name.isEmpty() ? name : QDir::cleanPath(folder.absoluteFilePath(name));
    };
    DwConfig config;
    try {
        const json root = json::parse(bytes.constData(), bytes.constData() + bytes.size());
        const json listen = root.value("listen", json::object());
        config.listenAddress = text(listen, "address", config.listenAddress);
        config.port = number(listen, "port", config.port);
        const json tls = root.value("tls", json::object());
        config.tlsCertificate = resolve(text(tls, "certificate"));
        config.tlsKey = resolve(text(tls, "key"));
        config.allowCleartextNetwork = root.value("allow_cleartext_network", false);
        // Read with at, not value, so a file without a database section is refused, while the
        // other sections may be left out.
        const json db = root.at("database");
        config.database.host = text(db, "host", QStringLiteral("127.0.0.1"));
        // The type is named because the plain literal 3306 would otherwise make T an int.
        config.database.port = number<unsigned>(db, "port", 3306);
        config.database.user = text(db, "user");
        config.database.password = text(db, "password");
        config.database.database = text(db, "name");
        // Comes after the database name is read, since that name is the default list.
        for (const json& name :
             root.value("databases", json::array({config.database.database.toStdString()})))
            config.databases << QString::fromStdString(name.get<std::string>());
        config.usersFile = resolve(text(root, "users_file", QStringLiteral("dw-users.json")));
        config.auditLog = resolve(text(root, "audit_log"));
        const json limits = root.value("limits", json::object());
        config.maxRequestBytes = number<std::size_t>(limits, "request_bytes", config.maxRequestBytes);
        config.maxRows = number<qint64>(limits, "rows", config.maxRows);
        config.maxSessions = number<int>(limits, "sessions", config.maxSessions);
        config.statementTimeout =
            std::chrono::seconds(number<long>(limits, "statement_seconds", config.statementTimeout.count()));
        config.sessionIdle =
            std::chrono::seconds(number<long>(limits, "session_idle_seconds", config.sessionIdle.count()));
        config.headerTimeout =
            std::chrono::seconds(number<long>(limits, "header_seconds", config.headerTimeout.count()));
        config.requestTimeout =
            std::chrono::seconds(number<long>(limits, "request_seconds", config.requestTimeout.count()));
        config.connectionIdle = std::chrono::seconds(
            number<long>(limits, "connection_idle_seconds", config.connectionIdle.count()));
        config.connectionsPerAddress =
            number<int>(limits, "connections_per_address", config.connectionsPerAddress);
        config.writeTimeout =
            std::chrono::seconds(number<long>(limits, "write_seconds", config.writeTimeout.count()));
    } catch (const json::exception& e) {
        throw std::runtime_error("configuration file " + path.toStdString() + ": " + e.what());
    }
    // True when exactly one of the two is set; both or neither pass.
    if (config.tlsCertificate.isEmpty() != config.tlsKey.isEmpty())
        throw std::runtime_error("configuration file " + path.toStdString() +
                                 ": tls needs both certificate and key");
    if (config.maxSessions < 1 || config.maxRows < 1 || config.port < 0 || config.port > 65535 ||
        config.headerTimeout.count() < 1 || config.requestTimeout.count() < 1 ||
        config.connectionIdle.count() < 1 || config.connectionsPerAddress < 1 ||
        config.writeTimeout.count() < 1)
        throw std::runtime_error(
            "configuration file " + path.toStdString() +
            ": the port must be 0-65535 (0: any free port), limits.sessions, limits.rows, "
            "the limits' seconds and connections_per_address positive");
    const QByteArray envPassword = qgetenv("ORVANE_DW_DB_PASSWORD");
    // An unset and an empty variable look the same here, and both leave the file's password in
    // place.
    if (!envPassword.isEmpty())
        config.database.password = QString::fromUtf8(envPassword);
    return config;
}

}  // namespace orvane::dw
