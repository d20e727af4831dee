/*
 * Reads one statement's rows straight off the connection and leaves the connection ready for the
 * next statement. The constructor takes a copy of the column descriptions, next() steps through
 * the rows, and release() frees the result and clears whatever follows it. The row and length
 * pointers lead into libmysql's own memory, so they hold only until the next fetch or the release.
 */
#include "core/db/MysqlResult.h"

#include "core/db/DatabaseError.h"
#include "core/util/Tis620Codec.h"

#include <utility>

namespace orvane {

namespace {

QString text(const char* data, unsigned length)
{
    return data ? tis620::decode(data, length) : QString();
}

}  // namespace

void drainResults(MYSQL* mysql)
{
    // mysql_next_result gives 0 only when another result is ready, so an error ends the loop too.
    // A result without rows yields null from mysql_use_result and needs no free.
    while (mysql_more_results(mysql) && mysql_next_result(mysql) == 0) {
        if (MYSQL_RES* more = mysql_use_result(mysql))
            mysql_free_result(more);
    }
}

MysqlResult::MysqlResult(MYSQL* mysql, MYSQL_RES* result) : mysql_(mysql), result_(result)
{
    const unsigned count = mysql_num_fields(result);
    const MYSQL_FIELD* fields = mysql_fetch_fields(result);
    columns_.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        const MYSQL_FIELD& f = fields[i];
        MysqlColumn c;
        c.name = text(f.name, f.name_length);
        c.originTable = text(f.org_table, f.org_table_length);
        c.originName = text(f.org_name, f.org_name_length);
        c.type = f.type;
        c.length = f.length;
        c.decimals = f.decimals;
        c.flags = f.flags;
        c.charsetNumber = f.charsetnr;
        columns_.push_back(std::move(c));
    }
}

MysqlResult::MysqlResult(MysqlResult&& other) noexcept
    : mysql_(std::exchange(other.mysql_, nullptr)),
      result_(std::exchange(other.result_, nullptr)),
      row_(std::exchange(other.row_, nullptr)),
      lengths_(std::exchange(other.lengths_, nullptr)),
      columns_(std::move(other.columns_))
{}

MysqlResult& MysqlResult::operator=(MysqlResult&& other) noexcept
{
    if (this != &other) {
        // The old result must go first, or its rows would stay unread on the connection.
        release();
        mysql_ = std::exchange(other.mysql_, nullptr);
        result_ = std::exchange(other.result_, nullptr);
        row_ = std::exchange(other.row_, nullptr);
        lengths_ = std::exchange(other.lengths_, nullptr);
        columns_ = std::move(other.columns_);
    }
    return *this;
}

MysqlResult::~MysqlResult()
{
    release();
}

void MysqlResult::release()
{
    // A moved-from object has a null result_ and so leaves the connection alone. Otherwise the
    // connection must still be open here, since both calls read from it.
    if (result_) {
        mysql_free_result(result_);  // reads and drops any rows still unread
        drainResults(mysql_);
    }
    result_ = nullptr;
    row_ = nullptr;
    lengths_ = nullptr;
}

bool MysqlResult::next()
{
    if (!result_)
        return false;
    row_ = mysql_fetch_row(result_);
    // Null means either the end of the rows or a failure on the way; only the error number tells
    // them apart.
    if (!row_) {
        if (mysql_errno(mysql_) != 0)
            throw DatabaseError(tis620::decode(QByteArray(mysql_error(mysql_))), int(mysql_errno(mysql_)),
                                QString::fromLatin1(mysql_sqlstate(mysql_)));
        return false;
    }
    lengths_ = mysql_fetch_lengths(result_);
    return true;
}

}  // namespace orvane
