#pragma once

#include <QString>

namespace orvane {

class IniFile;

// Settings of an installation that its administrator sets once: the key
// phrase of the stored-password cipher, the tool passcode, the base address
// of the maker's web service and the updater's file name. They are read from
// orvane-deploy.ini (section DEPLOYMENT) beside the settings file; the
// environment variable ORVANE_KEY_PHRASE overrides the key phrase. No secret
// has a built-in value. See docs/deployment.md.
class DeploymentSettings {
public:
    // orvane-deploy.ini in Settings::defaultFolder().
    static QString defaultFilePath();
    // Reads the file (a missing file leaves every value unset) and the
    // environment. Throws std::runtime_error when the file exists but cannot
    // be read: running without the key phrase would silently lose passwords.
    static DeploymentSettings load(const QString& filePath = defaultFilePath());
    // load() for the client's start: a file that exists but cannot be read
    // counts as missing, and `failure` says why ("" when it was read), for
    // the client to tell before it goes on.
    static DeploymentSettings loadForStart(QString& failure, const QString& filePath = defaultFilePath());

    QString filePath() const { return filePath_; }

    // "" when not configured.
    QString settingsKeyPhrase() const { return keyPhrase_; }

    bool hasToolPasscode() const { return !toolPasscodeHash_.isEmpty(); }
    // True only when a passcode is configured and this is it; an unset
    // passcode unlocks nothing.
    bool toolPasscodeMatches(const QString& typed) const;
    // The passcode's hash as kept in the file (libsodium's Argon2id string).
    // Throws std::runtime_error when hashing fails.
    static QString hashToolPasscode(const QString& passcode);
    // Stores the passcode's hash (never the passcode) in the file.
    void setToolPasscode(const QString& passcode);

    // Base address of the maker's web service, ending in "/".
    QString serviceBaseUrl() const { return serviceBaseUrl_; }
    // File name of the updater program in the client's folder.
    QString updaterFileName() const { return updaterFileName_; }
    // The maker's Ed25519 public key (Base64) that downloaded packages must
    // be signed with; "" when not configured (then nothing is accepted).
    QString packagePublicKey() const { return packagePublicKey_; }
    // The web service's publishing token, kept only on the maker's machine;
    // "" elsewhere.
    QString publishToken() const { return publishToken_; }

private:
    static DeploymentSettings read(const QString& filePath, const IniFile& file);

    QString filePath_;
    QString keyPhrase_;
    QString toolPasscodeHash_;
    QString serviceBaseUrl_;
    QString updaterFileName_;
    QString packagePublicKey_;
    QString publishToken_;
};

}  // namespace orvane
