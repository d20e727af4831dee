#pragma once

#include "core/source/DataSource.h"

namespace orvane::demo {

// Inserts many rows with multi-row INSERT statements of bound values, a few
// hundred rows per statement. Flushes on destruction; call flush() to see
// errors before that.
class BulkInsert {
public:
    BulkInsert(DataSource& source, const QString& table, const QStringList& columns,
               int rowsPerStatement = 400);
    ~BulkInsert();
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    void add(const SqlParams& row);
    void flush();

private:
    DataSource& source_;
    QString head_;
    QString rowMarks_;
    int columnCount_;
    int rowsPerStatement_;
    int pendingRows_ = 0;
    SqlParams pending_;
};

}  // namespace orvane::demo
