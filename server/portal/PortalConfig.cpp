/*
 * Loads the portal's settings from an INI file into a PortalConfig, starting from the defaults in
 * its members and replacing them with what the file gives. Reader does the lookups, resolves paths
 * and turns a bad value into an exception that names file, section and key. Loading stops at the
 * first such error, so a caller never receives a half-checked configuration. The database password
 * can also come from the environment, which takes precedence over the file.
 */
#include "PortalConfig.h"

#include "core/util/IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <stdexcept>

namespace orvane::portal {

namespace {

// Typed access to one INI file. Relative paths count from the folder of that file, not from the
// working directory of the process.
class Reader {
public:
    Reader(const QString& path) : path_(path), ini_(IniFile::load(path)), base_(QFileInfo(path).absoluteDir())
    {
        if (!QFileInfo::exists(path))
            throw std::runtime_error("configuration file not found: " + path.toStdString());
    }

    QString text(const char* section, const char* key, const QString& fallback = {}) const
    {
        // The fallback applies when the lookup yields no value; a value that is present but blank
        // comes back as an empty string.
        return ini_.value(QLatin1String(section), QLatin1String(key)).value_or(fallback).trimmed();
    }

    long long number(const char* section, const char* key, long long fallback, long long min,
                     long long max) const
    {
        const QString value = text(section, key);
        // A blank entry counts as missing here. The fallback is returned without a range check, so
        // callers must pass one that fits.
        if (value.isEmpty())
            return fallback;
        bool ok = false;
        const long long n = value.toLongLong(&ok);
        if (!ok || n < min || n > max)
            fail(section, key, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        return n;
    }

    QString folder(const char* key, const char* fallback) const
    {
        const QString value = text("folders", key, QLatin1String(fallback));
        // An absolute value is kept, a relative one is joined to the base: "news" in a file under
        // /etc/portal gives /etc/portal/news.
        return QDir::cleanPath(base_.absoluteFilePath(value));
    }

    QString file(const char* section, const char* key) const
    {
        const QString value = text(section, key);
        // Empty stays empty, as resolving it would give the base folder and make an unset file
        // look set.
        return value.isEmpty() ? value : QDir::cleanPath(base_.absoluteFilePath(value));
    }

    [[noreturn]] void fail(const char* section, const char* key, const std::string& expected) const
    {
        throw std::runtime_error(path_.toStdString() + ": [" + section + "] " + key + " must be " + expected);
    }

private:
    QString path_;
    IniFile ini_;
    QDir base_;
};

QStringList splitList(const QString& text)
{
    QStringList items;
    // Blank items are dropped and the rest trimmed: "a, ,b" gives "a" and "b", and an empty text
    // gives an empty list.
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    }
    return items;
}

}  // namespace

PortalConfig PortalConfig::load(const QString& path)
{
    const Reader in(path);
    // Fresh members hold the defaults, which is why many reads below pass the field itself as the
    // fallback.
    PortalConfig config;

    config.listenAddress = in.text("server", "listen", config.listenAddress);
    config.port = int(in.number("server", "port", config.port, 0, 65535));
    config.threads = int(in.number("server", "threads", config.threads, 1, 256));
    config.headerSeconds = int(in.number("server", "header_seconds", config.headerSeconds, 1, 3600));
    config.requestSeconds = int(in.number("server", "request_seconds", config.requestSeconds, 1, 86400));
    config.idleSeconds = int(in.number("server", "idle_seconds", config.idleSeconds, 1, 3600));
    config.connectionsPerAddress =
        int(in.number("server", "connections_per_address", config.connectionsPerAddress, 1, 10000));
    config.tlsCertificate = in.file("server", "tls_cert");
    config.tlsKey = in.file("server", "tls_key");
    // Certificate and key are valid as a pair or both absent; one alone stops the load.
    if (config.tlsCertificate.isEmpty() != config.tlsKey.isEmpty())
        in.fail("server", "tls_cert", "given together with tls_key");

    config.database.host = in.text("database", "host", QStringLiteral("127.0.0.1"));
    config.database.port = unsigned(in.number("database", "port", 3306, 1, 65535));
    config.database.user = in.text("database", "user");
    config.database.password = in.text("database", "password");
    // Records whether the password in use came from the file; the environment override below
    // resets it.
    config.databasePasswordInFile = !config.database.password.isEmpty();
    // A variable that is set but empty still overrides the file, because getenv returns null only
    // for an unset one.
    if (const char* password = std::getenv("ORVANE_PORTAL_DB_PASSWORD")) {
        config.database.password = QString::fromLocal8Bit(password);
        config.databasePasswordInFile = false;
    }
    config.database.database = in.text("database", "name");
    if (config.database.user.isEmpty())
        in.fail("database", "user", "set");
    if (config.database.database.isEmpty())
        in.fail("database", "name", "set");

    config.lookupAllow = splitList(in.text("lookup", "allow"));

    config.versionsFolder = in.folder("versions", "versions");
    config.packagesFolder = in.folder("packages", "packages");
    config.manualFolder = in.folder("manual", "manual");
    config.newsFolder = in.folder("news", "news");

    const QString hash = in.text("publish", "token_sha256");
    if (!hash.isEmpty()) {
        config.publishTokenHash = QByteArray::fromHex(hash.toLatin1());
        // Both lengths are needed because fromHex skips characters that are not hex digits. 64
        // digits with a colon among them still decode to 32 bytes, while 64 characters including a
        // stray letter give fewer.
        if (config.publishTokenHash.size() != 32 || hash.size() != 64)
            in.fail("publish", "token_sha256", "64 hexadecimal digits (orvane-portal --new-token)");
    }
    // The upper limit is 4294967296 bytes (4 GiB); the shift is done in long long because the
    // result does not fit a 32-bit int.
    config.uploadMaxBytes =
        std::size_t(in.number("publish", "upload_max_bytes", (long long)config.uploadMaxBytes, 1, 1ll << 32));
    return config;
}

}  // namespace orvane::portal
