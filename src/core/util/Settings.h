#pragma once

#include <QString>

namespace orvane {

class StoredPasswordCipher;

// The machine's settings file ORVANE-WIN32.ini (sections SECURITY, Q,
// LINE_BOT). Every read goes to the file, so a value written by another
// program or workstation tool is seen at once; a missing file or key reads
// as "". Writes go to the file at once (see IniFile for the format rules).
class Settings {
public:
    explicit Settings(QString filePath);

    // ORVANE_CONFIG_DIR when set, else /etc/orvane (Linux) or the common
    // application-data folder (Windows).
    static QString defaultFolder();
    static QString defaultFilePath();

    QString filePath() const { return filePath_; }

    // "" when the file or the key is missing, or the file cannot be read.
    QString value(const QString& section, const QString& key) const;
    // Creates the folder and the file when missing. Throws std::runtime_error
    // when the file cannot be read or written, UnencodableCharacter or
    // std::invalid_argument as IniFile::setValue and IniFile::toBytes do.
    void setValue(const QString& section, const QString& key, const QString& value);

    // SECURITY/DB_PORT; 3306 when missing, not a number or not a port.
    int dbPort() const;

    // A stored (enciphered) value, deciphered; "" when empty or when it
    // cannot be deciphered.
    QString secret(const QString& section, const QString& key, const StoredPasswordCipher& cipher) const;
    void setSecret(const QString& section, const QString& key, const QString& plain,
                   const StoredPasswordCipher& cipher);

private:
    QString filePath_;
};

}  // namespace orvane
