/*
 * Guards, changes and logs the saved month summaries of a department. remove() and setLock() open
 * their own transaction, read the header's lock for update, change the rows, record the action and
 * commit. The smaller functions work inside a transaction the caller holds. Since the header row
 * is locked first, two changes to the same summary run one after the other, and a change and its
 * log entry are committed together.
 */
#include "stock/SummaryRecord.h"

#include "core/util/UserError.h"

namespace orvane::monthsummary {

const QString kLocked = QStringLiteral("Locked");
const QString kComputed = QStringLiteral("COMPUTE");
const QString kDeleted = QStringLiteral("DELETE");
const QString kLockedAction = QStringLiteral("LOCK");
const QString kUnlocked = QStringLiteral("UNLOCK");

namespace {

// The header's `lock`, read for update inside the caller's transaction;
// empty when there is no summary.
QString lockForUpdate(DataSource& source, const QString& code, qint64 departmentId)
{
    // ifnull turns a null lock into 'N', so an empty result means there is no header row. The row
    // stays locked until the transaction ends. The backticks are needed because lock is a reserved
    // word in MySQL.
    return source.sqlString(QStringLiteral("select ifnull(`lock`,'N') from ds_substock_summary "
                                           "where substock_summary_code=? and department_id=? for update"),
                            {code, departmentId});
}

}  // namespace

QString lockFlag(DataSource& source, const QString& code, qint64 departmentId)
{
    // Takes no row lock, so the answer may change right after it is read. Code about to change a
    // summary needs refuseLocked() instead.
    return source.sqlString(QStringLiteral("select ifnull(`lock`,'N') from ds_substock_summary "
                                           "where substock_summary_code=? and department_id=?"),
                            {code, departmentId});
}

void refuseLocked(DataSource& source, const QString& code, qint64 departmentId, bool mayChangeLocked)
{
    // The query stands first in the condition on purpose of order: with mayChangeLocked tested
    // first, a permitted caller would skip it and change the summary without holding the row. A
    // month without a summary gives an empty string and passes.
    if (lockForUpdate(source, code, departmentId) == QLatin1String("Y") && !mayChangeLocked)
        throw UserError(kLocked);
}

void record(DataSource& source, const QString& code, qint64 departmentId, const QString& action,
            const QString& staff)
{
    source.getDataSet(QStringLiteral("insert into ds_substock_summary_log (ds_substock_summary_log_id, "
                                     "substock_summary_code, department_id, done_at, action, staff) "
                                     "values (?,?,?,now(),?,?)"),
                      {source.serialNumber(QStringLiteral("ds_substock_summary_log_id")), code, departmentId,
                       action, staff});
}

void deleteSummary(DataSource& source, const QString& code, qint64 departmentId)
{
    // Lines go before the header, so no line is left without its header between the two
    // statements.
    source.getDataSet(QStringLiteral("delete from ds_substock_summary_detail "
                                     "where substock_summary_code=? and department_id=?"),
                      {code, departmentId});
    source.getDataSet(QStringLiteral("delete from ds_substock_summary where substock_summary_code=? "
                                     "and department_id=?"),
                      {code, departmentId});
}

void remove(DataSource& source, const QString& code, qint64 departmentId, bool mayChangeLocked,
            const QString& staff)
{
    Transaction tx(source);
    // Comes before the deletes, so a refusal throws while nothing has been written and the commit
    // is not reached.
    refuseLocked(source, code, departmentId, mayChangeLocked);
    deleteSummary(source, code, departmentId);
    record(source, code, departmentId, kDeleted, staff);
    tx.commit();
}

bool setLock(DataSource& source, const QString& code, qint64 departmentId, bool locked, const QString& staff)
{
    Transaction tx(source);
    // Without a header there is nothing to lock: the function returns before the update and the
    // log entry, and without a commit.
    if (lockForUpdate(source, code, departmentId).isEmpty())
        return false;
    // The present state is not compared, so locking a summary that is already locked succeeds and
    // logs another "LOCK".
    source.getDataSet(QStringLiteral("update ds_substock_summary set `lock`=? "
                                     "where substock_summary_code=? and department_id=?"),
                      {locked ? QStringLiteral("Y") : QStringLiteral("N"), code, departmentId});
    record(source, code, departmentId, locked ? kLockedAction : kUnlocked, staff);
    tx.commit();
    return true;
}

}  // namespace orvane::monthsummary
