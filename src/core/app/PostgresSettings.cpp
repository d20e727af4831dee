#include "core/app/PostgresSettings.h"

#include "core/util/Settings.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace orvane {

namespace {

const QString kSecurity = QStringLiteral("SECURITY");
const QString kImage = QStringLiteral("IMAGE");

QString valueOr(const Settings& file, const QString& section, const QString& key, const QString& fallback)
{
    const QString value = file.value(section, key);
    return value.isEmpty() ? fallback : value;
}

PostgresSettings::Database readDatabase(const Settings& file, const QString& section,
                                        const StoredPasswordCipher* cipher)
{
    PostgresSettings::Database db;
    db.user = valueOr(file, section, QStringLiteral("USERNAME"), QStringLiteral("sa"));
    db.host = valueOr(file, section, QStringLiteral("DB_SERVER"), QStringLiteral("127.0.0.1"));
    db.name = valueOr(file, section, QStringLiteral("DB_NAME"), QStringLiteral("hos"));
    db.port = valueOr(file, section, QStringLiteral("DB_PORT"), QStringLiteral("3306"));
    if (cipher)
        db.password = file.secret(section, QStringLiteral("PASSWORD"), *cipher);
    return db;
}

void writeDatabase(Settings& file, const QString& section, const PostgresSettings::Database& db,
                   const StoredPasswordCipher& cipher)
{
    file.setSecret(section, QStringLiteral("PASSWORD"), db.password, cipher);
    file.setValue(section, QStringLiteral("DB_SERVER"), db.host);
    file.setValue(section, QStringLiteral("USERNAME"), db.user);
    file.setValue(section, QStringLiteral("DB_NAME"), db.name);
    file.setValue(section, QStringLiteral("DB_PORT"), db.port);
}

}  // namespace

QString PostgresSettings::defaultFilePath()
{
    return QDir(Settings::defaultFolder()).filePath(QStringLiteral("ORVANE-POSTGRESQL.ini"));
}

PostgresSettings PostgresSettings::load(Settings& file, const StoredPasswordCipher* cipher)
{
    if (!QFileInfo::exists(file.filePath())) {
        file.setValue(kSecurity, QStringLiteral("DB_SERVER"), QStringLiteral("localhost"));
        file.setValue(kSecurity, QStringLiteral("USERNAME"), QStringLiteral("postgres"));
        file.setValue(kSecurity, QStringLiteral("DB_NAME"), QStringLiteral("hos"));
        file.setValue(kSecurity, QStringLiteral("DB_PORT"), QStringLiteral("5432"));
        file.setValue(kSecurity, QStringLiteral("PASSWORD"), QString());
    }
    PostgresSettings s;
    s.his = readDatabase(file, kSecurity, cipher);
    s.image = readDatabase(file, kImage, cipher);
    s.hospitalCode = valueOr(file, kSecurity, QStringLiteral("HOSPCODE"), s.hospitalCode);
    if (file.value(kImage, QStringLiteral("DB_SERVER")).isEmpty())
        s.image = Database{{}, QStringLiteral("5432"), {}, {}, {}};
    return s;
}

void PostgresSettings::save(Settings& file, const StoredPasswordCipher* cipher) const
{
    if (!cipher)
        throw std::logic_error("no key phrase is configured to encipher stored passwords");
    writeDatabase(file, kSecurity, his, *cipher);
    file.setValue(kSecurity, QStringLiteral("HOSPCODE"), hospitalCode);
    try {
        writeDatabase(file, kImage, image, *cipher);
    } catch (const std::exception&) {
        // the image database is optional; its settings failing must not lose the main ones
    }
}

}  // namespace orvane
