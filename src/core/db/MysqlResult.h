#pragma once

#include "core/db/MysqlColumn.h"

#include <mysql.h>

#include <vector>

namespace orvane {

// The rows of one statement's result, read from the server as they are
// fetched (the session is busy until the last row has been read or the
// result is destroyed). Values are the server's text, TIS-620 bytes; a
// statement that gives no result has no columns and no rows.
class MysqlResult {
public:
    MysqlResult() = default;
    MysqlResult(MYSQL* mysql, MYSQL_RES* result);  // takes ownership of result
    MysqlResult(MysqlResult&& other) noexcept;
    MysqlResult& operator=(MysqlResult&& other) noexcept;
    MysqlResult(const MysqlResult&) = delete;
    MysqlResult& operator=(const MysqlResult&) = delete;
    ~MysqlResult();

    const std::vector<MysqlColumn>& columns() const { return columns_; }
    bool hasColumns() const { return !columns_.empty(); }

    // Moves to the next row; false after the last one. Throws DatabaseError
    // when the server fails while sending rows.
    bool next();
    bool isNull(int column) const { return row_[column] == nullptr; }
    const char* data(int column) const { return row_[column]; }
    unsigned long size(int column) const { return lengths_[column]; }

private:
    void release();

    MYSQL* mysql_ = nullptr;
    MYSQL_RES* result_ = nullptr;
    MYSQL_ROW row_ = nullptr;
    unsigned long* lengths_ = nullptr;
    std::vector<MysqlColumn> columns_;
};

// Reads and drops the further results a statement may give (a stored
// procedure's status result), so that the connection takes the next one.
void drainResults(MYSQL* mysql);

}  // namespace orvane
