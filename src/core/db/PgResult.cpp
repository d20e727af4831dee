/*
 * Owns one PGresult and copies names and values out as QString, so the strings outlive it.
 */
#include "core/db/PgResult.h"

namespace orvane {

PgResult& PgResult::operator=(PgResult&& other) noexcept
{
    if (this != &other) {
        if (result_)
            PQclear(result_);
        result_ = other.result_;
        other.result_ = nullptr;
    }
    return *this;
}

PgResult::~PgResult()
{
    if (result_)
        PQclear(result_);
}

QString PgResult::columnName(int column) const
{
    return QString::fromUtf8(PQfname(result_, column));
}

QString PgResult::text(int row, int column) const
{
    return QString::fromUtf8(PQgetvalue(result_, row, column), PQgetlength(result_, row, column));
}

qint64 PgResult::affectedRows() const
{
    // PQcmdTuples gives the count as text, empty for commands without one, which converts to 0.
    return result_ ? QByteArray(PQcmdTuples(result_)).toLongLong() : 0;
}

}  // namespace orvane
