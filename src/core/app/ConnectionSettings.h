#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

class Settings;
class StoredPasswordCipher;

// What the connection settings window edits: section SECURITY (the MySQL
// session) and LINE_BOT of the settings file. Passwords and the bot token are
// stored enciphered.
struct ConnectionSettings {
    QString host = QStringLiteral("localhost");
    int port = 3306;
    QString database = QStringLiteral("db_name");
    QString user = QStringLiteral("sa");
    QString password;
    QString hisName;  // "HOSxP", "HOSxP-PCU", "JHCIS" or "POSTGRESQL"
    QString webhook;
    QString channelToken;

    // The defaults above when the file does not exist; otherwise the file's
    // values ("" for missing keys, port 3306), secrets deciphered ("" when
    // they cannot be, or without a cipher).
    static ConnectionSettings load(const Settings& settings, const StoredPasswordCipher* cipher);
    // Throws std::runtime_error when the file cannot be written, and
    // std::logic_error without a cipher (a secret is never stored in clear).
    void save(Settings& settings, const StoredPasswordCipher* cipher) const;
};

inline const QStringList& hisNames()
{
    static const QStringList names{QStringLiteral("HOSxP"), QStringLiteral("HOSxP-PCU"),
                                   QStringLiteral("JHCIS"), QStringLiteral("POSTGRESQL")};
    return names;
}

}  // namespace orvane
