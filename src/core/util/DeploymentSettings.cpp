/*
 * Loads an installation's settings from an INI file and keeps the tool passcode as a libsodium
 * hash. Both loading calls end in read(), which applies the environment override, the defaults and
 * the clean-up of values, so the getters need no checks of their own. Checking a passcode works on
 * the hash in memory; setting one writes the file first and then updates that hash.
 */
#include "core/util/DeploymentSettings.h"

#include "core/util/IniFile.h"
#include "core/util/Settings.h"

#include <QDir>

#include <sodium.h>

#include <stdexcept>

namespace orvane {

namespace {

const QString kSection = QStringLiteral("DEPLOYMENT");
const QString kKeyPhraseKey = QStringLiteral("SETTINGS_KEY_PHRASE");
const QString kPasscodeHashKey = QStringLiteral("TOOL_PASSCODE_HASH");
const QString kServiceUrlKey = QStringLiteral("SERVICE_BASE_URL");
const QString kUpdaterKey = QStringLiteral("UPDATER_FILE");
const QString kPackageKeyKey = QStringLiteral("PACKAGE_PUBLIC_KEY");
const QString kPublishTokenKey = QStringLiteral("PUBLISH_TOKEN");

// The maker's web service of the demo runs on this machine.
const QString kDefaultServiceBaseUrl = QStringLiteral("http://127.0.0.1:8480/");
#ifdef Q_OS_WIN
const QString kDefaultUpdaterFileName = QStringLiteral("orvane-update.exe");
#else
const QString kDefaultUpdaterFileName = QStringLiteral("orvane-update");
#endif

// sodium_init() may be called repeatedly: it returns 1 when already initialised, and only a
// negative result is a failure. Each hashing call can therefore run it first.
void initSodium()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot be initialised");
}

}  // namespace

QString DeploymentSettings::defaultFilePath()
{
    return QDir(Settings::defaultFolder()).filePath(QStringLiteral("orvane-deploy.ini"));
}

DeploymentSettings DeploymentSettings::load(const QString& filePath)
{
    return read(filePath, IniFile::load(filePath));
}

DeploymentSettings DeploymentSettings::loadForStart(QString& failure, const QString& filePath)
{
    failure.clear();
    try {
        return load(filePath);
    } catch (const std::runtime_error& error) {
        failure = QString::fromUtf8(error.what());
        // An empty file goes through the same read(), so the defaults and the environment's key
        // phrase still apply and the path is kept.
        return read(filePath, IniFile::parse({}));
    }
}

DeploymentSettings DeploymentSettings::read(const QString& filePath, const IniFile& file)
{
    // A missing key reads as an empty string, which the lines below treat as not set.
    const auto read = [&](const QString& key) { return file.value(kSection, key).value_or(QString()); };
    DeploymentSettings settings;
    settings.filePath_ = filePath;
    // The file's value is only the fallback for when the variable is not set.
    settings.keyPhrase_ = qEnvironmentVariable("ORVANE_KEY_PHRASE", read(kKeyPhraseKey));
    settings.toolPasscodeHash_ = read(kPasscodeHashKey);
    settings.serviceBaseUrl_ = read(kServiceUrlKey);
    // Ends in exactly the form callers append to: a base ending in "/api" becomes "/api/", and one
    // that has the slash is left alone.
    if (settings.serviceBaseUrl_.isEmpty())
        settings.serviceBaseUrl_ = kDefaultServiceBaseUrl;
    else if (!settings.serviceBaseUrl_.endsWith(u'/'))
        settings.serviceBaseUrl_ += u'/';
    settings.updaterFileName_ = read(kUpdaterKey);
    if (settings.updaterFileName_.isEmpty())
        settings.updaterFileName_ = kDefaultUpdaterFileName;
    settings.packagePublicKey_ = read(kPackageKeyKey).trimmed();
    settings.publishToken_ = read(kPublishTokenKey).trimmed();
    return settings;
}

bool DeploymentSettings::toolPasscodeMatches(const QString& typed) const
{
    // Answered before libsodium is needed, so an installation without a passcode refuses every
    // input.
    if (toolPasscodeHash_.isEmpty() || typed.isEmpty())
        return false;
    initSodium();
    const QByteArray hash = toolPasscodeHash_.toLatin1();
    const QByteArray password = typed.toUtf8();
    // The stored string carries its own salt and cost parameters, so it is all that the check
    // needs. The typed text must be encoded as UTF-8 here, as in hashToolPasscode(), or non-ASCII
    // passcodes would not match.
    return crypto_pwhash_str_verify(hash.constData(), password.constData(),
                                    static_cast<unsigned long long>(password.size())) == 0;
}

QString DeploymentSettings::hashToolPasscode(const QString& passcode)
{
    if (passcode.isEmpty())
        throw std::invalid_argument("the tool passcode cannot be empty");
    initSodium();
    const QByteArray password = passcode.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // A new random salt is used on each call, so hashing the same passcode twice gives different
    // strings; compare through toolPasscodeMatches(), not by equality.
    if (crypto_pwhash_str(hash, password.constData(), static_cast<unsigned long long>(password.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("the tool passcode cannot be hashed (out of memory)");
    return QString::fromLatin1(hash);
}

void DeploymentSettings::setToolPasscode(const QString& passcode)
{
    // Hashed first, so an empty passcode or a failed hash throws before the file is touched.
    const QString hash = hashToolPasscode(passcode);
    IniFile file = IniFile::load(filePath_);
    file.setValue(kSection, kPasscodeHashKey, hash);
    file.save(filePath_);
    // Set last: if an earlier step throws, the object keeps the old hash.
    toolPasscodeHash_ = hash;
}

}  // namespace orvane
