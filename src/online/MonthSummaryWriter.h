#pragma once

#include "core/source/DataSource.h"
#include "online/MonthSummaryRequest.h"
#include "online/SummaryLine.h"

#include <QDateTime>

#include <vector>

namespace orvane {

// Writing a unit's month summary on the data-centre server. Each call is one
// transaction on `dw`: a failure (DatabaseError, UserError) leaves the summary
// as it was before the call.
namespace monthsummary {

// "Locked": a locked summary may be recomputed or deleted only by holders of
// "ADMIN".
extern const QString kLocked;

// The header's `lock` of a unit's month: "Y", "N", or empty when there is no
// summary.
QString lockFlag(DataSource& dw, const QString& code, qint64 departmentId);

// Replaces the unit's summary of the month by `lines`: deletes its header and
// all its lines, writes the header (`lock` = lockFlag, `staff`) and the lines,
// and records that the summary was computed at `computedAt` (the moment its
// reads began), and by whom (and that it was locked, when lockFlag is "Y"). Refuses with kLocked, writing
// nothing, when the stored summary is locked (checked inside the transaction) and !mayChangeLocked.
void save(DataSource& dw, const MonthSummaryRequest& request, const std::vector<SummaryLine>& lines,
          const QString& lockFlag, const QString& staff, const QDateTime& computedAt, bool mayChangeLocked);

// Deletes the unit's summary of the month (lines and header); the same
// refusal for a locked summary.
void remove(DataSource& dw, const QString& code, qint64 departmentId, bool mayChangeLocked,
            const QString& staff);

// Locks or unlocks the unit's own summary of the month (no other unit's);
// false when the month has no saved summary.
bool setLock(DataSource& dw, const QString& code, qint64 departmentId, bool locked, const QString& staff);

// Every save, deletion, lock and unlock is recorded in ds_substock_summary_log
// with who and when (the server's clock): the actions' names there.
extern const QString kComputed;      // "COMPUTE"
extern const QString kDeleted;       // "DELETE"
extern const QString kLockedAction;  // "LOCK"
extern const QString kUnlocked;      // "UNLOCK"

}  // namespace monthsummary

}  // namespace orvane
