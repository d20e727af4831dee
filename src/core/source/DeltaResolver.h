#pragma once

#include "core/data/ChangeLog.h"

#include <QString>

namespace orvane {

class MysqlSession;
class TraceSink;

// Applies a record set's change log to one table on a MySQL session: the
// client's LocalSource and the data-centre server use this same code.
//
// The table written is the one named in the FROM clause of the target
// statement (written with double-quoted literals); only the fields whose
// origin is that table are written (when the log carries no origins at all,
// fields are matched to the table's columns by name). Inserts write the
// non-null values. Changed and deleted rows are first located by their key
// fields alone: the fields flagged as key in the log, else the table's
// primary key. An UPDATE or DELETE that matches no row counts as an error,
// like any statement the server refuses. The rows that could not be applied
// are then tried once more, each located among the rows of the target
// statement by all its original values (nulls match nulls) and written with
// every original value in the WHERE clause. Rows applied by the first
// attempt are never written twice.
class DeltaResolver {
public:
    explicit DeltaResolver(MysqlSession& session) : session_(session) {}
    void setTraceSink(TraceSink* sink) { trace_ = sink; }

    // The number of rows that could not be applied. With `strict` (inside a
    // transaction), the first row that cannot be applied raises DatabaseError
    // instead, with the database's message, or "Record not found or changed
    // by another user" when no row matches; the caller's transaction then
    // rolls back.
    int apply(const ChangeLog& log, const QString& targetSql, bool strict);

private:
    MysqlSession& session_;
    TraceSink* trace_ = nullptr;
};

}  // namespace orvane
