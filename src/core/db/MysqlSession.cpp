/*
 * Turns Unicode statements and values into TIS-620 bytes, sends them over one connection and hands
 * back rows or a count. query() and execute() both go through send(), which takes the handle from
 * connection(), builds the text in bind() and logs the statement before sending it; bind() splices
 * in what literal() gives for each value. reopen() keeps its failure in openError_, which open()
 * throws at once and connection() throws at the next use. A result must be read or destroyed
 * before the next statement, because both use the same handle.
 */
#include "core/db/MysqlSession.h"

#include "core/db/SqlText.h"
#include "core/db/StatementLog.h"
#include "core/util/Tis620Codec.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <cstdio>
#include <mutex>

namespace orvane {

namespace {

void initLibraryOnce()
{
    // mysql_library_init is not thread-safe; sessions may be opened on
    // several threads (servers, tests).
    static std::once_flag once;
    std::call_once(once, [] { mysql_library_init(0, nullptr, nullptr); });
}

// Copies the error out of the handle, so it must run before another call on the handle replaces
// it.
DatabaseError errorOf(MYSQL* mysql)
{
    return DatabaseError(tis620::decode(QByteArray(mysql_error(mysql))), int(mysql_errno(mysql)),
                         QString::fromLatin1(mysql_sqlstate(mysql)));
}

QByteArray quoted(MYSQL* mysql, const QByteArray& bytes)
{
    QByteArray out;
    // Escaping can double every byte, and the two quotes and the terminating zero that libmysql
    // writes take three more. For the 2 bytes a' the buffer gets 7: the opening quote is at 0, the
    // 3 escaped bytes at 1 to 3, the closing quote at 4, and the size is then cut to 5.
    out.resize(bytes.size() * 2 + 3);
    out[0] = '\'';
    const unsigned long n = mysql_real_escape_string(mysql, out.data() + 1, bytes.constData(), bytes.size());
    out[qsizetype(n) + 1] = '\'';
    out.resize(qsizetype(n) + 2);
    return out;
}

QString timeText(const QTime& t)
{
    // Milliseconds are written only when there are some: 08:05:00, but 08:05:00.250.
    return t.toString(t.msec() ? QStringLiteral("hh:mm:ss.zzz") : QStringLiteral("hh:mm:ss"));
}

}  // namespace

QByteArray encodeForDatabase(QStringView text)
{
    try {
        return tis620::encode(text);
    } catch (const UnencodableCharacter& e) {
        // The code point is shown as at least four upper-case hex digits and the position counted
        // from 1, so an é at position 0 reads as U+00E9 at position 1.
        const char32_t cp = e.codePoint();
        throw DatabaseError(
            QStringLiteral("The text cannot be sent to the database: the character \"%1\" "
                           "(U+%2) at position %3 has no TIS-620 (Windows-874) byte")
                .arg(QString::fromUcs4(&cp, 1))
                .arg(QString::number(uint(cp), 16).toUpper().rightJustified(4, QLatin1Char('0')))
                .arg(e.position() + 1));
    }
}

QByteArray encodePasswordForDatabase(QStringView password)
{
    try {
        return tis620::encodeSecret(password);
    } catch (const UnencodableCharacter&) {
        // The caught exception's code point and position are left out, since either would give
        // away part of the password.
        throw DatabaseError(
            QStringLiteral("The password cannot be sent to the database: it holds a character "
                           "that has no TIS-620 (Windows-874) byte"));
    }
}

MysqlSession::MysqlSession()
{
    // Must come before mysql_init, which would otherwise initialise the library itself, outside
    // the once guard.
    initLibraryOnce();
}

MysqlSession::~MysqlSession()
{
    close();
}

void MysqlSession::close()
{
    if (mysql_)
        mysql_close(mysql_);
    mysql_ = nullptr;
}

void MysqlSession::open(const MysqlParams& params)
{
    if (!reopen(params))
        throw *openError_;
}

bool MysqlSession::reopen(const MysqlParams& params)
{
    close();
    // Stored before the attempt, so params() gives the last parameters tried even when connecting
    // fails.
    params_ = params;
    // Without this, a later close() would leave connection() throwing an error from an earlier
    // attempt.
    openError_.reset();
    MYSQL* m = mysql_init(nullptr);
    if (!m) {
        openError_ = DatabaseError(QStringLiteral("Out of memory while connecting to the database"));
        return false;
    }
    const unsigned connectTimeout = 10;
    const my_bool noLocalFiles = 0;
    // This also sets the character set that the client library uses for escaping, which a SET
    // NAMES statement does not change.
    mysql_optionsv(m, MYSQL_SET_CHARSET_NAME, "tis620");
    mysql_optionsv(m, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
    mysql_optionsv(m, MYSQL_OPT_LOCAL_INFILE, &noLocalFiles);
    // Encoding a parameter can throw while mysql_ does not yet hold the handle. The destructor
    // would not see it, so each failure path closes m itself.
    try {
        const QByteArray host = encodeForDatabase(params.host);
        const QByteArray user = encodeForDatabase(params.user);
        const QByteArray password = encodePasswordForDatabase(params.password);
        const QByteArray database = encodeForDatabase(params.database);
        // An empty database name is passed as null, which connects without a default database.
        // With CLIENT_FOUND_ROWS an UPDATE that sets one row to the value it already has counts as
        // 1, not 0.
        if (!mysql_real_connect(m, host.constData(), user.constData(), password.constData(),
                                database.isEmpty() ? nullptr : database.constData(), params.port, nullptr,
                                CLIENT_FOUND_ROWS)) {
            // Read before mysql_close, which frees the handle that holds the message.
            openError_ = errorOf(m);
            mysql_close(m);
            return false;
        }
    } catch (const DatabaseError& e) {
        openError_ = e;
        mysql_close(m);
        return false;
    }
    mysql_ = m;
    // The connection option already asks for tis620; this makes it explicit
    // for servers that ignore the handshake's character set.
    mysql_real_query(mysql_, "set names tis620", 16);
    return true;
}

MYSQL* MysqlSession::connection() const
{
    // The stored error is thrown again at each use until the next reopen(); the general message is
    // for a session that was never opened or was closed after a good connection.
    if (mysql_)
        return mysql_;
    if (openError_)
        throw *openError_;
    throw DatabaseError(QStringLiteral("Not connected to the database"));
}

void MysqlSession::fail() const
{
    throw errorOf(mysql_);
}

QByteArray MysqlSession::literal(const QVariant& value) const
{
    if (!value.isValid() || value.isNull())
        return QByteArrayLiteral("NULL");
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::SChar:
            return QByteArray::number(value.toLongLong());
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UChar:
            return QByteArray::number(value.toULongLong());
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = value.toDouble();
            if (!std::isfinite(d))
                throw DatabaseError(
                    QStringLiteral("A number that is not finite cannot be sent to the database"));
            char buf[32];
            // Seventeen significant digits are enough to read back the same double. 0.1 becomes
            // 0.10000000000000001 and then gets the e0, while 1e20 prints as 1e+20 and is left as
            // it is.
            std::snprintf(buf, sizeof buf, "%.17g", d);
            QByteArray text(buf);
            if (!text.contains('e'))
                text += "e0";  // a floating-point literal, so that it compares exactly with DOUBLE columns
            return text;
        }
        case QMetaType::QDate: {
            const QDate d = value.toDate();
            // A QVariant that holds an invalid date is not itself null in Qt 6, so the date, time
            // and date-time cases each test again and give NULL.
            return d.isValid() ? "'" + d.toString(Qt::ISODate).toLatin1() + "'" : QByteArrayLiteral("NULL");
        }
        case QMetaType::QTime: {
            const QTime t = value.toTime();
            return t.isValid() ? "'" + timeText(t).toLatin1() + "'" : QByteArrayLiteral("NULL");
        }
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            if (!dt.isValid())
                return QByteArrayLiteral("NULL");
            return "'" +
                   (dt.date().toString(Qt::ISODate) + QLatin1Char(' ') + timeText(dt.time())).toLatin1() +
                   "'";
        }
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // Hex digits carry any byte without escaping or character conversion: the bytes 41 and
            // FF become X'41ff'.
            return bytes.isEmpty() ? QByteArrayLiteral("''") : "X'" + bytes.toHex() + "'";
        }
        default:
            // Only this case needs an open connection, for the escaping; the others convert
            // without one.
            return quoted(connection(), encodeForDatabase(value.toString()));
    }
}

QByteArray MysqlSession::bind(const QString& sql, const QVariantList& values) const
{
    // Without values the text is not scanned, so a ? in it is sent as written.
    if (values.isEmpty())
        return encodeForDatabase(sql);
    const std::vector<qsizetype> marks = sql::placeholderPositions(sql);
    if (qsizetype(marks.size()) != values.size())
        throw DatabaseError(QStringLiteral("The statement has %1 placeholder(s) but %2 value(s) were given")
                                .arg(marks.size())
                                .arg(values.size()));
    QByteArray out;
    out.reserve(sql.size() + values.size() * 16);
    qsizetype from = 0;
    // For "a = ? and b = ?" with 7 and true the marks are 4 and 14, and the pieces join to "a = 7
    // and b = 1". The marks are positions in the original text, so a ? inside a bound value is
    // never taken for a placeholder.
    for (std::size_t i = 0; i < marks.size(); ++i) {
        out += encodeForDatabase(QStringView(sql).mid(from, marks[i] - from));
        out += literal(values[qsizetype(i)]);
        from = marks[i] + 1;
    }
    out += encodeForDatabase(QStringView(sql).mid(from));
    return out;
}

void MysqlSession::send(const QString& sql, const QVariantList& values)
{
    // Asked for first, so that a closed session reports its connection error before any binding
    // error.
    MYSQL* m = connection();
    const QByteArray text = bind(sql, values);
    // A statement that the server refuses is still recorded; one that cannot be bound is not.
    if (log_)
        log_->record(sql);
    if (mysql_real_query(m, text.constData(), text.size()) != 0)
        fail();
}

MysqlResult MysqlSession::query(const QString& sql, const QVariantList& values)
{
    send(sql, values);
    // Zero fields means that the statement gives no rows. Testing this first lets a null from
    // mysql_use_result below count as a failure.
    if (mysql_field_count(mysql_) == 0) {
        drainResults(mysql_);
        return {};
    }
    MYSQL_RES* result = mysql_use_result(mysql_);
    if (!result)
        fail();
    return MysqlResult(mysql_, result);
}

qint64 MysqlSession::execute(const QString& sql, const QVariantList& values)
{
    send(sql, values);
    if (mysql_field_count(mysql_) != 0) {
        MYSQL_RES* result = mysql_use_result(mysql_);
        if (!result)
            fail();
        MysqlResult drained(mysql_, result);
        // Reading through next() makes an error that arrives among the rows throw; merely freeing
        // the result would hide it.
        while (drained.next()) {
        }
        return 0;
    }
    // Must be read before drainResults, because each further result replaces the count.
    const qint64 affected = qint64(mysql_affected_rows(mysql_));
    drainResults(mysql_);
    return affected;
}

quint64 MysqlSession::lastInsertId() const
{
    // The id belongs to the last statement sent, so it must be asked for before another one runs.
    return mysql_insert_id(connection());
}

}  // namespace orvane
