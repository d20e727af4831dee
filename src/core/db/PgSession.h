#pragma once

#include "core/db/PgConnection.h"

#include <QStringList>

namespace orvane {

class Settings;
class StoredPasswordCipher;
class TraceSink;

// The PostgreSQL session of Hospital OS databases: a main connection and an
// image-database connection, both configured by a settings file of their own
// (sections SECURITY and IMAGE: DB_SERVER, DB_PORT, DB_NAME, USERNAME,
// PASSWORD enciphered).
class PgSession {
public:
    static constexpr QLatin1StringView kMainNotConnected{"PostSQL Not Connect"};
    static constexpr QLatin1StringView kImageNotConnected{"Image DB Not Connect"};

    // Opens the main connection from SECURITY and, when IMAGE has a
    // DB_SERVER, the image connection from IMAGE. Returns the messages to
    // show: kMainNotConnected and/or kImageNotConnected; empty when every
    // configured connection opened.
    QStringList open(const Settings& settings, const StoredPasswordCipher* cipher);
    bool openMain(const PgParams& params) { return main_.open(params); }
    bool openImage(const PgParams& params) { return image_.open(params); }
    // The connection parameters of one section of the settings file.
    static PgParams paramsFrom(const Settings& settings, const QString& section,
                               const StoredPasswordCipher* cipher);

    PgConnection& main() { return main_; }
    PgConnection& image() { return image_; }

    // Runs a statement on the main connection as the MySQL helper does:
    // quote conversion, `?` values, a "POSSQL:" trace line; a command (or a
    // statement without rows) gives a result without columns. Raises
    // DatabaseError with kMainNotConnected when the main connection is not
    // open, else with the server's message.
    PgResult getDataSet(const QString& sql, const QVariantList& values = {});
    // The same on the image connection (kImageNotConnected when it is not open).
    PgResult getImageDataSet(const QString& sql, const QVariantList& values = {});

    void setTraceSink(TraceSink* sink) { trace_ = sink; }

private:
    PgResult run(PgConnection& connection, const QString& sql, const QVariantList& values,
                 QLatin1StringView notConnected);

    PgConnection main_;
    PgConnection image_;
    TraceSink* trace_ = nullptr;
};

}  // namespace orvane
