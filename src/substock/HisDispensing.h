#pragma once

#include "core/source/DataSource.h"
#include "core/util/ThaiCalendar.h"

#include <QHash>

namespace orvane {

// What the HIS dispensed (opitemrece), read afresh for each period so that
// a dispensing counts once in every period in which it falls and nothing is
// deducted twice by repeated runs. The moment of a row is rxdate with rxtime
// when rxtime is set, otherwise vstdate with vsttime; a row without its
// time has no moment and counts nowhere. The dispensing is not filtered by
// sub-stock. Reads throw DatabaseError.
namespace hisdispensing {

// The SQL condition "the row's moment lies in [from, to)" over alias "o",
// with its four bound values (appended to `params`). `to` must be at
// midnight (a month's end); `from` may be any moment.
QString inPeriodSql(const QDateTime& from, const QDateTime& to, SqlParams& params);

// The moment of a row over alias "o", as a date-time.
QString momentSql();

// The item's total over [from, to).
int total(DataSource& source, const QString& icode, const QDateTime& from, const QDateTime& to);
// Every item's total over the month.
QHash<QString, int> totals(DataSource& source, const MonthWindow& month);

// The item's rows of the month in order of their moment, for the allocation
// view: ptname, rxdatetime, icode, finance_number, qty, vn, an, hn, staff,
// stock_department_id.
RecordSet rows(DataSource& source, const QString& icode, const MonthWindow& month);

}  // namespace hisdispensing

}  // namespace orvane
