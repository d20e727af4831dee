/*
 * Reads and writes single settings through IniFile, keeping only the path between calls. Each call
 * loads the file anew. Reading turns a failed load into "", while writing lets the exception
 * through.
 */
#include "core/util/Settings.h"

#include "core/util/FileHelpers.h"
#include "core/util/IniFile.h"
#include "core/util/StoredPasswordCipher.h"

#include <QDir>

#include <stdexcept>

namespace orvane {

namespace {
constexpr int kDefaultDbPort = 3306;
}

Settings::Settings(QString filePath) : filePath_(std::move(filePath)) {}

QString Settings::defaultFolder()
{
    const QString configured = qEnvironmentVariable("ORVANE_CONFIG_DIR");
    if (!configured.isEmpty())
        return configured;
#ifdef Q_OS_WIN
    return GetSpecialFolder(SpecialFolder::CommonAppData);
#else
    return QStringLiteral("/etc/orvane");
#endif
}

QString Settings::defaultFilePath()
{
    return QDir(defaultFolder()).filePath(QStringLiteral("ORVANE-WIN32.ini"));
}

QString Settings::value(const QString& section, const QString& key) const
{
    try {
        return IniFile::load(filePath_).value(section, key).value_or(QString());
    } catch (const std::runtime_error&) {
        return {};
    }
}

void Settings::setValue(const QString& section, const QString& key, const QString& value)
{
    // An unreadable file throws here, before save, so it is not replaced by one that holds just
    // this key.
    IniFile file = IniFile::load(filePath_);
    file.setValue(section, key, value);
    file.save(filePath_);
}

int Settings::dbPort() const
{
    bool ok = false;
    const int port = value(QStringLiteral("SECURITY"), QStringLiteral("DB_PORT")).toInt(&ok);
    // "70000" is a number but not a port, so it gives 3306 like a missing value.
    return ok && port > 0 && port <= 65535 ? port : kDefaultDbPort;
}

QString Settings::secret(const QString& section, const QString& key, const StoredPasswordCipher& cipher) const
{
    // A missing key arrives as "", which decipher returns as "".
    return cipher.decipher(value(section, key)).value_or(QString());
}

void Settings::setSecret(const QString& section, const QString& key, const QString& plain,
                         const StoredPasswordCipher& cipher)
{
    // An empty text is stored as an empty value, since encipher returns "" for it.
    setValue(section, key, cipher.encipher(plain));
}

}  // namespace orvane
