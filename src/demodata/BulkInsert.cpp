/*
 * Collects rows of bound values and sends them as one insert statement whenever the per-statement
 * count is reached, on an explicit flush, or at destruction, where a failure is swallowed.
 */
#include "demodata/BulkInsert.h"

#include <stdexcept>

namespace orvane::demo {

BulkInsert::BulkInsert(DataSource& source, const QString& table, const QStringList& columns,
                       int rowsPerStatement)
    : source_(source),
      head_(QStringLiteral("insert into %1 (%2) values ").arg(table, columns.join(u','))),
      columnCount_(int(columns.size())),
      rowsPerStatement_(rowsPerStatement)
{
    QStringList marks;
    for (int i = 0; i < columnCount_; ++i)
        marks << QStringLiteral("?");
    rowMarks_ = u'(' + marks.join(u',') + u')';
}

BulkInsert::~BulkInsert()
{
    try {
        flush();
    } catch (...) {
        // Callers that care call flush() themselves.
    }
}

void BulkInsert::add(const SqlParams& row)
{
    if (row.size() != columnCount_)
        throw std::logic_error("BulkInsert: row width differs from the column list");
    pending_ += row;
    if (++pendingRows_ == rowsPerStatement_)
        flush();
}

void BulkInsert::flush()
{
    if (pendingRows_ == 0)
        return;
    QStringList rows;
    rows.reserve(pendingRows_);
    for (int i = 0; i < pendingRows_; ++i)
        rows << rowMarks_;
    // The buffer is emptied before the statement runs, so if it throws, the same rows are not sent
    // again by the destructor or a later flush; they are lost to this object.
    const SqlParams values = std::move(pending_);
    pending_.clear();
    pendingRows_ = 0;
    source_.getDataSet(head_ + rows.join(u','), values);
}

}  // namespace orvane::demo
