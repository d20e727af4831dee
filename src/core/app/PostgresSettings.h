#pragma once

#include <QString>

namespace orvane {

class Settings;
class StoredPasswordCipher;

// The settings of the PostgreSQL session of Hospital OS databases, kept in a
// settings file of their own (PostgresSettings::defaultFilePath): section
// SECURITY (the HIS database and HOSPCODE) and IMAGE (the image database).
struct PostgresSettings {
    struct Database {
        QString host;
        QString port;
        QString name;
        QString user;
        QString password;
    };

    QString hospitalCode = QStringLiteral("99999");
    Database his;
    Database image;

    // ORVANE-POSTGRESQL.ini beside the main settings file.
    static QString defaultFilePath();

    // A missing file is created with SECURITY DB_SERVER "localhost", USERNAME
    // "postgres", DB_NAME "hos", DB_PORT "5432" and an empty PASSWORD. Keys
    // missing from an existing file read as USERNAME "sa", DB_SERVER
    // "127.0.0.1", DB_NAME "hos", DB_PORT "3306". Throws std::runtime_error
    // when the new file cannot be written.
    static PostgresSettings load(Settings& file, const StoredPasswordCipher* cipher);
    // std::logic_error without a cipher; std::runtime_error when the file
    // cannot be written (a failure while writing IMAGE is ignored).
    void save(Settings& file, const StoredPasswordCipher* cipher) const;
};

}  // namespace orvane
