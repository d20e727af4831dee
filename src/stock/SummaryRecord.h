#pragma once

#include "core/source/DataSource.h"

namespace orvane::monthsummary {

// The saved month summaries of a sub-stock (ds_substock_summary and its
// lines), as both the local sub-stock and the data-centre server keep them:
// one header per month code and department, its lock, and the record of
// what was done to it (ds_substock_summary_log, who and when by the
// server's clock). Calls that change a summary are one transaction each on
// `source` (remove, setLock) or run inside the caller's (the others).

// "Locked": a locked summary may be recomputed or deleted only by holders of
// "ADMIN".
extern const QString kLocked;

// The actions' names in ds_substock_summary_log.
extern const QString kComputed;      // "COMPUTE"
extern const QString kDeleted;       // "DELETE"
extern const QString kLockedAction;  // "LOCK"
extern const QString kUnlocked;      // "UNLOCK"

// The header's `lock` of a month: "Y", "N", or empty when there is no
// summary.
QString lockFlag(DataSource& source, const QString& code, qint64 departmentId);

// Inside the caller's transaction: the header's lock, read for update;
// UserError(kLocked) when it is "Y" and !mayChangeLocked.
void refuseLocked(DataSource& source, const QString& code, qint64 departmentId, bool mayChangeLocked);
// Inside the caller's transaction: the month's lines and header deleted.
void deleteSummary(DataSource& source, const QString& code, qint64 departmentId);
// Inside the caller's transaction: one action recorded.
void record(DataSource& source, const QString& code, qint64 departmentId, const QString& action,
            const QString& staff);

// Deletes the month's summary (lines and header); refuses a locked one as
// refuseLocked does, writing nothing.
void remove(DataSource& source, const QString& code, qint64 departmentId, bool mayChangeLocked,
            const QString& staff);

// Locks or unlocks the department's own summary of the month (no other
// department's); false when the month has no saved summary.
bool setLock(DataSource& source, const QString& code, qint64 departmentId, bool locked, const QString& staff);

}  // namespace orvane::monthsummary
