#include "core/source/SerialCounter.h"

#include <errmsg.h>

namespace orvane {

namespace {

qint64 firstInteger(MysqlSession& session, const QString& sql, const QVariantList& values)
{
    MysqlResult result = session.query(sql, values);
    if (!result.next() || result.isNull(0))
        throw DatabaseError(QStringLiteral("Counter has no value: ") + sql);
    return QByteArray(result.data(0), qsizetype(result.size(0))).toLongLong();
}

}  // namespace

std::vector<qint64> SerialCounter::draw(const MysqlParams& params, const QString& name, int count)
{
    if (count < 1)
        return {};
    if (!session_.isOpen() || session_.params() != params)
        session_.open(params);
    qint64 last = 0;
    try {
        last = drawLocked(name, count);
    } catch (const DatabaseError& e) {
        if (e.code() == CR_SERVER_GONE_ERROR || e.code() == CR_SERVER_LOST)
            session_.close();  // reconnect at the next draw
        throw;
    }
    std::vector<qint64> keys;
    keys.reserve(std::size_t(count));
    for (qint64 k = last - count + 1; k <= last; ++k)
        keys.push_back(k);
    return keys;
}

qint64 SerialCounter::drawLocked(const QString& name, int count)
{
    try {
        session_.execute(QStringLiteral("LOCK TABLES serial WRITE"));
    } catch (const DatabaseError&) {
        // Drawing without the lock is what the HIS itself does when it fails.
    }
    try {
        const QVariantList key{name};
        if (firstInteger(session_,
                         QStringLiteral("select count(*) from serial where name=? and serial_no is not null"),
                         key) == 0) {
            if (session_.execute(QStringLiteral("update serial set serial_no=0 where name=?"), key) == 0)
                session_.execute(QStringLiteral("insert into serial (name,serial_no) values (?,0)"), key);
        }
        session_.execute(QStringLiteral("update serial set serial_no=serial_no+? where name=?"),
                         {count, name});
        const qint64 last =
            firstInteger(session_, QStringLiteral("select serial_no from serial where name=?"), key);
        session_.execute(QStringLiteral("UNLOCK TABLES"));
        return last;
    } catch (...) {
        try {
            session_.execute(QStringLiteral("UNLOCK TABLES"));
        } catch (const DatabaseError&) {
            // The connection is gone; the server released its locks with it.
        }
        throw;
    }
}

}  // namespace orvane
