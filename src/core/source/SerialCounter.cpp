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
        last = drawAtomically(name, count);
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

qint64 SerialCounter::drawAtomically(const QString& name, int count)
{
    // A missing or null counter starts at 0, so its first key is 1.
    session_.execute(
        QStringLiteral("insert into serial (name,serial_no) values (?,last_insert_id(?)) "
                       "on duplicate key update serial_no=last_insert_id(ifnull(serial_no,0)+?)"),
        {name, count, count});
    return firstInteger(session_, QStringLiteral("select last_insert_id()"), {});
}

}  // namespace orvane
