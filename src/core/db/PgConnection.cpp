/*
 * Opens one libpq connection and runs statements on it with the values sent apart from the SQL
 * text. run() rewrites the ? marks as $1, $2 and so on, turns the values into text through
 * textOf() and passes the outcome to a PgResult. open() reports failure by its return value and
 * lastError_, whereas run() throws.
 */
#include "core/db/PgConnection.h"

#include "core/db/DatabaseError.h"
#include "core/db/SqlText.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstdio>
#include <optional>
#include <vector>

namespace orvane {

namespace {

// A value in PostgreSQL's text form; nullopt for null.
std::optional<QByteArray> textOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? QByteArray("true") : QByteArray("false");
        case QMetaType::Double:
        case QMetaType::Float: {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.17g", value.toDouble());
            return QByteArray(buf);
        }
        case QMetaType::QDate:
            return value.toDate().toString(Qt::ISODate).toLatin1();
        case QMetaType::QTime:
            return value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")).toLatin1();
        case QMetaType::QDateTime:
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toLatin1();
        case QMetaType::QByteArray:
            // PostgreSQL's hex form for bytea: the bytes 41 and FF become \x41ff.
            return "\\x" + value.toByteArray().toHex();
        default:
            return value.toString().toUtf8();
    }
}

}  // namespace

PgConnection::~PgConnection()
{
    close();
}

void PgConnection::close()
{
    if (pg_)
        PQfinish(pg_);
    pg_ = nullptr;
}

bool PgConnection::open(const PgParams& params)
{
    close();
    // These stay in named variables because the values array holds only pointers into them, which
    // must last until the connect call returns.
    const QByteArray host = params.host.toUtf8();
    const QByteArray port = QByteArray::number(params.port);
    const QByteArray database = params.database.toUtf8();
    const QByteArray user = params.user.toUtf8();
    const QByteArray password = params.password.toUtf8();
    // Keys and values are matched by position, and the null at the end of each array stops the
    // reading.
    const char* keys[] = {"host", "port", "dbname", "user", "password", "connect_timeout", "client_encoding",
                          nullptr};
    const char* values[] = {host.constData(),
                            port.constData(),
                            database.constData(),
                            user.constData(),
                            password.constData(),
                            "10",
                            "UTF8",
                            nullptr};
    PGconn* pg = PQconnectdbParams(keys, values, 0);
    // libpq returns an object even for a failed connection; it holds the message and must still be
    // finished. Null means that memory ran out.
    if (!pg || PQstatus(pg) != CONNECTION_OK) {
        lastError_ = pg ? QString::fromUtf8(PQerrorMessage(pg)).trimmed() : QStringLiteral("Out of memory");
        if (pg)
            PQfinish(pg);
        return false;
    }
    lastError_.clear();
    pg_ = pg;
    return true;
}

PgResult PgConnection::run(const QString& sql, const QVariantList& values, const QString& notConnected)
{
    if (!pg_)
        throw DatabaseError(notConnected);
    QString text = sql;
    if (!values.isEmpty()) {
        const std::vector<qsizetype> marks = sql::placeholderPositions(sql);
        if (qsizetype(marks.size()) != values.size())
            throw DatabaseError(
                QStringLiteral("The statement has %1 placeholder(s) but %2 value(s) were given")
                    .arg(marks.size())
                    .arg(values.size()));
        // Works from the last mark to the first, since $1 is longer than ? and would shift the
        // marks after it. In "a = ? and b = ?" position 14 becomes $2 before position 4 becomes
        // $1.
        for (std::size_t i = marks.size(); i-- > 0;)
            text.replace(marks[i], 1, QLatin1Char('$') + QString::number(i + 1));
    }
    std::vector<std::optional<QByteArray>> texts;
    std::vector<const char*> pointers;
    for (const QVariant& v : values)
        texts.push_back(textOf(v));
    // A null pointer stands for SQL null, while an empty text keeps a valid pointer and stays an
    // empty string. The pointers lead into texts, which must outlive the call.
    for (const auto& t : texts)
        pointers.push_back(t ? t->constData() : nullptr);

    // Null types let the server work out each parameter's type, null lengths suit zero-terminated
    // text, and the final 0 asks for results as text.
    PGresult* raw = PQexecParams(pg_, text.toUtf8().constData(), int(pointers.size()), nullptr,
                                 pointers.data(), nullptr, nullptr, 0);
    const ExecStatusType status = raw ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY) {
        // Message and state are copied before PQclear frees them; without a result only the
        // connection has a message.
        const QString message =
            QString::fromUtf8(raw ? PQresultErrorMessage(raw) : PQerrorMessage(pg_)).trimmed();
        const QString state =
            raw ? QString::fromLatin1(PQresultErrorField(raw, PG_DIAG_SQLSTATE)) : QString();
        if (raw)
            PQclear(raw);
        throw DatabaseError(message, 0, state);
    }
    return PgResult(raw);
}

}  // namespace orvane
