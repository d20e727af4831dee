/*
 * Carries out statements, change logs, counters and named locks for one MySQL session. Statements
 * pass through openResult, which runs the event pump, converts the quotes, traces the text and
 * then executes or queries; getDataSet only adds reading the rows. Change logs go to the resolver,
 * and the transaction flag kept here tells it whether the first failure must throw or be counted.
 * Locks are taken all together or not at all.
 */
#include "core/source/LocalSource.h"

#include "core/db/MysqlSession.h"
#include "core/db/SqlText.h"
#include "core/db/TraceSink.h"
#include "core/source/MysqlRecordReader.h"

namespace orvane {

LocalSource::LocalSource(MysqlSession& session) : session_(session), resolver_(session) {}

// The resolver traces target statements itself, so both must be given the same sink.
void LocalSource::setTraceSink(TraceSink* sink)
{
    trace_ = sink;
    resolver_.setTraceSink(sink);
}

RecordSet LocalSource::getDataSet(const QString& sql, const SqlParams& params)
{
    MysqlResult result = openResult(sql, params);
    // A command leaves a result without columns, which becomes an empty record set.
    if (!result.hasColumns())
        return {};
    return MysqlRecordReader::read(result);
}

MysqlResult LocalSource::openResult(const QString& sql, const SqlParams& params)
{
    if (pump_)
        pump_();
    const QString text = sql::convertQuotes(sql);
    if (trace_)
        trace_->addLine(TraceSink::line(kMysqlTracePrefix, text));
    if (sql::isCommand(sql)) {
        session_.execute(text, params);
        return {};
    }
    return session_.query(text, params);
}

int LocalSource::updateDelta(const ChangeLog& log, const QString& targetSql)
{
    if (pump_)
        pump_();
    // Inside a transaction a failed row throws; outside it is counted and the other rows stay
    // written.
    return resolver_.apply(log, targetSql, inTransaction_);
}

// Outside a transaction the errors of all targets add up. Inside one, the first failure throws and
// the later targets are not tried.
int LocalSource::updateDeltas(const std::vector<DeltaTarget>& targets)
{
    int errors = 0;
    for (const auto& target : targets)
        errors += updateDelta(target.log, target.targetSql);
    return errors;
}

qint64 LocalSource::serialNumber(const QString& name)
{
    return serialNumbers(name, 1).front();
}

std::vector<qint64> LocalSource::serialNumbers(const QString& name, int count)
{
    return counter_.draw(session_.params(), name, count);
}

// Reserves nothing: a stored 41 shows 42, and the next real draw may differ. A value that is not a
// number, such as null, gives 1.
qint64 LocalSource::peekSerialNumber(const QString& name)
{
    try {
        const QVariant value = sqlData(QStringLiteral("select serial_no from serial where name=?"), {name});
        bool ok = false;
        const qint64 current = value.toLongLong(&ok);
        return ok ? current + 1 : 1;
    } catch (const std::exception&) {
        return 1;  // only ever shown as the number a new document is expected to get
    }
}

void LocalSource::beginTransaction()
{
    // MySQL would silently commit the open transaction on a second start, so nesting is refused
    // here.
    if (inTransaction_)
        throw DatabaseError(QStringLiteral("A transaction is already open on this connection"));
    session_.execute(QStringLiteral("start transaction"));
    inTransaction_ = true;
}

void LocalSource::commit()
{
    session_.execute(QStringLiteral("commit"));
    // Cleared only after the server accepted the commit; if that throws, the object still counts
    // as in a transaction and the caller can roll back.
    inTransaction_ = false;
}

void LocalSource::rollback()
{
    // Cleared before the statement, so that a rollback failing on a lost connection does not leave
    // the object stuck in a transaction.
    inTransaction_ = false;
    session_.execute(QStringLiteral("rollback"));
}

bool LocalSource::acquireLocks(const QStringList& names, std::chrono::seconds timeout)
{
    // Many locks in few statements: a save of 200 items must not cost 200
    // round trips. Each statement takes its locks strictly in order and
    // stops at the first one not granted (nested CASE), answering how many
    // it took.
    constexpr qsizetype kPerStatement = 50;
    QStringList held;
    for (qsizetype from = 0; from < names.size(); from += kPerStatement) {
        const QStringList chunk = names.mid(from, kPerStatement);
        // Built from the inside out. Two names give "case when get_lock(?,?)=1 then 1+case when
        // get_lock(?,?)=1 then 1+0 else 0 end else 0 end", which answers 2, 1 or 0.
        QString sql = QStringLiteral("0");
        SqlParams params;
        for (qsizetype i = chunk.size() - 1; i >= 0; --i)
            sql = QStringLiteral("case when get_lock(?,?)=1 then 1+%1 else 0 end").arg(sql);
        // The outermost call has the first pair of marks, so binding in list order takes the locks
        // in list order. The timeout holds for each lock, not for the whole list.
        for (const QString& name : chunk)
            params << name << qint64(timeout.count());
        const qsizetype granted = sqlData(QStringLiteral("select ") + sql, params).toLongLong();
        // Since the statement stops at the first refusal, the locks held are always the first ones
        // of the chunk: 3 granted of 5 means names 0 to 2.
        held << chunk.mid(0, granted);
        if (granted != chunk.size()) {
            // Includes the locks of earlier chunks, so a refusal leaves none of this call's locks
            // behind.
            releaseLocks(held);
            return false;
        }
    }
    // An older server released the first lock when it granted the second.
    if (held.size() > 1 &&
        sqlData(QStringLiteral("select is_used_lock(?)=connection_id()"), {held.first()}).toLongLong() != 1) {
        releaseLocks(held);
        throw DatabaseError(
            QStringLiteral(
                "The MySQL server %1 keeps one named lock per session; stock cannot be posted safely. "
                "MariaDB 10.0.2 or MySQL 5.7.5 or later is needed.")
                .arg(sqlString(QStringLiteral("select version()"))));
    }
    return true;
}

// On servers that count repeated locks, a name taken twice must be listed twice here, as the held
// list in acquireLocks does.
void LocalSource::releaseLocks(const QStringList& names)
{
    constexpr qsizetype kPerStatement = 100;
    for (qsizetype from = 0; from < names.size(); from += kPerStatement) {
        const QStringList chunk = names.mid(from, kPerStatement);
        QStringList calls;
        SqlParams params;
        for (const QString& name : chunk) {
            calls << QStringLiteral("release_lock(?)");
            params << name;
        }
        // DO evaluates the calls without returning rows, so this can go through execute.
        session_.execute(QStringLiteral("do ") + calls.join(u','), params);
    }
}

}  // namespace orvane
