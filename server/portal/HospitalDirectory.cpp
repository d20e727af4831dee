/*
 * Answers two lookups by hospital code, each over a MySQL session that lives as long as the call.
 * Column bytes are decoded from TIS-620, and the code is passed as a bound value beside the
 * statement text.
 */
#include "HospitalDirectory.h"

#include "core/util/Tis620Codec.h"

namespace orvane::portal {

namespace {

// The MySQL server's error number for a table that does not exist.
constexpr int kNoSuchTable = 1146;

std::optional<QString> column(const MysqlResult& result, int index)
{
    if (result.isNull(index))
        return std::nullopt;
    return tis620::decode(result.data(index), qsizetype(result.size(index)));
}

}  // namespace

std::vector<HospitalHost> HospitalDirectory::hostsOf(const QString& hospitalCode) const
{
    MysqlSession session;
    session.open(params_);
    MysqlResult rows = session.query(
        QStringLiteral("select host, port, net_user from hospital_host where hospcode = ?"), {hospitalCode});
    std::vector<HospitalHost> hosts;
    while (rows.next())
        hosts.push_back({column(rows, 0), column(rows, 1), column(rows, 2)});
    return hosts;
}

std::optional<QString> HospitalDirectory::unitName(const QString& hospitalCode) const
{
    MysqlSession session;
    session.open(params_);
    try {
        MysqlResult rows = session.query(
            QStringLiteral("select hosptype, name from hospcode where hospcode = ?"), {hospitalCode});
        if (!rows.next())
            return std::nullopt;
        // A null column counts as empty, and trimming removes the blank left over when one part is
        // missing: a null type with name "A" gives "A", not " A".
        const QString name =
            (column(rows, 0).value_or(QString()) + QLatin1Char(' ') + column(rows, 1).value_or(QString()))
                .trimmed();
        return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    } catch (const DatabaseError& error) {
        if (error.code() == kNoSuchTable)
            return std::nullopt;
        throw;
    }
}

}  // namespace orvane::portal
