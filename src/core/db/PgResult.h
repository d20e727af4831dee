#pragma once

#include <QString>

#include <libpq-fe.h>

namespace orvane {

// The rows of one PostgreSQL statement, as text (the connection speaks
// UTF-8). A statement that gives no rows has no columns.
class PgResult {
public:
    PgResult() = default;
    explicit PgResult(PGresult* result) : result_(result) {}  // takes ownership
    PgResult(PgResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    PgResult& operator=(PgResult&& other) noexcept;
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    ~PgResult();

    int columnCount() const { return result_ ? PQnfields(result_) : 0; }
    int rowCount() const { return result_ ? PQntuples(result_) : 0; }
    QString columnName(int column) const;
    bool isNull(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }
    // "" for null.
    QString text(int row, int column) const;
    // Rows affected by a command.
    qint64 affectedRows() const;

private:
    PGresult* result_ = nullptr;
};

}  // namespace orvane
