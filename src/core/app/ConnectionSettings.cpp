/*
 * Carries the connection settings between the struct and two sections of the settings file. The
 * password and the channel token go through the cipher, the other fields as plain values. Without
 * a cipher load still works and leaves both secrets empty, while save refuses. A key renamed in
 * load must be renamed in save too, or saved values would not be read back.
 */
#include "core/app/ConnectionSettings.h"

#include "core/util/Settings.h"

#include <QFileInfo>

#include <stdexcept>

namespace orvane {

namespace {

const QString kSecurity = QStringLiteral("SECURITY");
const QString kLineBot = QStringLiteral("LINE_BOT");

}  // namespace

ConnectionSettings ConnectionSettings::load(const Settings& settings, const StoredPasswordCipher* cipher)
{
    ConnectionSettings s;
    // Without a file the member defaults stand, such as localhost and port 3306. Once a file
    // exists they no longer apply, so a missing DB_SERVER gives an empty host, not localhost.
    if (!QFileInfo::exists(settings.filePath()))
        return s;
    s.host = settings.value(kSecurity, QStringLiteral("DB_SERVER"));
    s.port = settings.dbPort();
    s.database = settings.value(kSecurity, QStringLiteral("DB_NAME"));
    s.user = settings.value(kSecurity, QStringLiteral("USERNAME"));
    s.hisName = settings.value(kSecurity, QStringLiteral("HIS_NAME"));
    s.webhook = settings.value(kLineBot, QStringLiteral("WEBHOOK"));
    s.password.clear();
    if (cipher) {
        s.password = settings.secret(kSecurity, QStringLiteral("PASSWORD"), *cipher);
        s.channelToken = settings.secret(kLineBot, QStringLiteral("CH_TOKEN"), *cipher);
    }
    return s;
}

void ConnectionSettings::save(Settings& settings, const StoredPasswordCipher* cipher) const
{
    // Checked before the first write, so a missing cipher leaves the settings as they were.
    if (!cipher)
        throw std::logic_error("no key phrase is configured to encipher stored passwords");
    settings.setSecret(kSecurity, QStringLiteral("PASSWORD"), password, *cipher);
    settings.setValue(kSecurity, QStringLiteral("DB_SERVER"), host);
    settings.setValue(kSecurity, QStringLiteral("USERNAME"), user);
    settings.setValue(kSecurity, QStringLiteral("DB_NAME"), database);
    settings.setValue(kSecurity, QStringLiteral("DB_PORT"), QString::number(port));
    settings.setValue(kSecurity, QStringLiteral("HIS_NAME"), hisName);
    settings.setValue(kLineBot, QStringLiteral("WEBHOOK"), webhook);
    settings.setSecret(kLineBot, QStringLiteral("CH_TOKEN"), channelToken, *cipher);
}

}  // namespace orvane
