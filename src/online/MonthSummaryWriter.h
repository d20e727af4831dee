#pragma once

#include "core/source/DataSource.h"
#include "online/MonthSummaryRequest.h"
#include "online/SummaryLine.h"
#include "stock/SummaryRecord.h"

#include <QDateTime>

#include <vector>

namespace orvane {

// Writing a unit's month summary on the data-centre server. Each call is one
// transaction on `dw`: a failure (DatabaseError, UserError) leaves the summary
// as it was before the call.
namespace monthsummary {

// Replaces the unit's summary of the month by `lines`: deletes its header and
// all its lines, writes the header (`lock` = lockFlag, `staff`) and the lines,
// and records that the summary was computed at `computedAt` (the moment its
// reads began), and by whom (and that it was locked, when lockFlag is "Y"). Refuses with kLocked, writing
// nothing, when the stored summary is locked (checked inside the transaction) and !mayChangeLocked.
void save(DataSource& dw, const MonthSummaryRequest& request, const std::vector<SummaryLine>& lines,
          const QString& lockFlag, const QString& staff, const QDateTime& computedAt, bool mayChangeLocked);

}  // namespace monthsummary

}  // namespace orvane
