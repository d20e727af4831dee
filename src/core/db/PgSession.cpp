/*
 * Opens two PostgreSQL connections from settings and runs statements on either. Both data-set
 * methods go through run(), which converts the quotes, traces the converted text and only then
 * executes it, so a failing statement is traced too. A failed open becomes a message in a list, a
 * failed statement an exception.
 */
#include "core/db/PgSession.h"

#include "core/db/SqlText.h"
#include "core/db/TraceSink.h"
#include "core/util/Settings.h"
#include "core/util/StoredPasswordCipher.h"

namespace orvane {

PgParams PgSession::paramsFrom(const Settings& settings, const QString& section,
                               const StoredPasswordCipher* cipher)
{
    PgParams params;
    params.host = settings.value(section, QStringLiteral("DB_SERVER"));
    bool ok = false;
    const int port = settings.value(section, QStringLiteral("DB_PORT")).trimmed().toInt(&ok);
    // Text that is no number, or one outside 1 to 65535, gives the default: "70000" becomes 5432,
    // while " 5433 " is trimmed and used.
    params.port = ok && port > 0 && port < 65536 ? unsigned(port) : 5432;
    params.database = settings.value(section, QStringLiteral("DB_NAME"));
    params.user = settings.value(section, QStringLiteral("USERNAME"));
    if (cipher)
        params.password = settings.secret(section, QStringLiteral("PASSWORD"), *cipher);
    return params;
}

QStringList PgSession::open(const Settings& settings, const StoredPasswordCipher* cipher)
{
    QStringList messages;
    if (!openMain(paramsFrom(settings, QStringLiteral("SECURITY"), cipher)))
        messages << QString(kMainNotConnected);
    // Closed first, so that settings without an image server do not leave an earlier image
    // connection in use.
    image_.close();
    if (!settings.value(QStringLiteral("IMAGE"), QStringLiteral("DB_SERVER")).isEmpty() &&
        !openImage(paramsFrom(settings, QStringLiteral("IMAGE"), cipher)))
        messages << QString(kImageNotConnected);
    return messages;
}

PgResult PgSession::getDataSet(const QString& sql, const QVariantList& values)
{
    return run(main_, sql, values, kMainNotConnected);
}

PgResult PgSession::getImageDataSet(const QString& sql, const QVariantList& values)
{
    return run(image_, sql, values, kImageNotConnected);
}

PgResult PgSession::run(PgConnection& connection, const QString& sql, const QVariantList& values,
                        QLatin1StringView notConnected)
{
    const QString text = sql::convertQuotes(sql);
    if (trace_)
        trace_->addLine(TraceSink::line(kPostgresTracePrefix, text));
    PgResult result = connection.run(text, values, QString(notConnected));
    // The command's result is freed here, so its affected-row count does not reach the caller.
    if (sql::isCommand(sql))
        return {};
    return result;
}

}  // namespace orvane
