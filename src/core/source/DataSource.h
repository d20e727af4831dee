#pragma once

#include "core/data/ChangeLog.h"
#include "core/data/RecordSet.h"

#include <QStringList>
#include <QVariantList>

#include <chrono>
#include <vector>

namespace orvane {

// Values bound to the `?` placeholders of a statement, in order. Null is an
// invalid QVariant; dates are QDate/QDateTime (or the text of a zero date).
using SqlParams = QVariantList;

// A statement and the values of its placeholders.
struct SqlStatement {
    QString sql;
    SqlParams params;
};

// One change log and the statement naming the table it is applied to.
struct DeltaTarget {
    ChangeLog log;
    QString targetSql;
};

// The one interface every window reads and writes through. LocalSource works
// on the MySQL session; DwSource on the data-centre server. Both raise
// DatabaseError with the server's message.
//
// Statement texts are written with double-quoted literals: before sending,
// every " becomes ' and then every ^^ becomes ". Values never go into the
// text: they are bound to `?` placeholders outside string literals.
//
// Transactions: beginTransaction()/commit()/rollback() span the calls made in
// between on this source (online, the session pins one server connection).
// Inside a transaction, updateDelta()/updateDeltas() fail the whole save with
// a DatabaseError when any row cannot be applied (the caller's Transaction
// then rolls back); outside one they return the count of rows not applied.
// Counters are drawn on a connection of their own, never inside the save's
// transaction (a rolled-back save must not give its keys back to another
// workstation): draw keys before or while holding named locks, not relying
// on the transaction to undo them.
class DataSource {
public:
    virtual ~DataSource() = default;

    // A query returns every row with field metadata (key flags included); a
    // command (statement starting UPDATE, DROP, CREATE, ALTER, DELETE, INSERT)
    // runs and returns an empty RecordSet without fields. A query that gives
    // no result (use, set) runs and returns an empty RecordSet.
    virtual RecordSet getDataSet(const QString& sql, const SqlParams& params = {}) = 0;
    // Several statements in order, each as getDataSet, their results in the
    // same order (one round trip online; for a window's small reads, since
    // the results are held whole before they are sent). The first that fails
    // throws; the ones before it have run.
    virtual std::vector<RecordSet> getDataSets(const std::vector<SqlStatement>& statements);

    // Applies a change log to the table named in targetSql's FROM clause:
    // where-key-only first, then where-all for the rows that failed.
    // Returns the number of rows that could not be applied (see above).
    virtual int updateDelta(const ChangeLog& log, const QString& targetSql) = 0;
    // Several change logs in one call, in order (one round trip online).
    virtual int updateDeltas(const std::vector<DeltaTarget>& targets) = 0;

    // Counters of table `serial`: the next key; `count` consecutive keys at
    // once (first, first+1, ...); the key the next draw would give (1 when
    // the counter is unknown or unreadable; never throws).
    virtual qint64 serialNumber(const QString& name) = 0;
    virtual std::vector<qint64> serialNumbers(const QString& name, int count) = 0;
    virtual qint64 peekSerialNumber(const QString& name) = 0;

    virtual void beginTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

    // Named locks (MySQL GET_LOCK) held by this source's session until
    // released or the session ends. Takes them in the given order; returns
    // false (holding none) when one is not granted within the timeout.
    // Throws DatabaseError (holding none) when the server keeps only one
    // named lock per session (MySQL before 5.7.5): a second GET_LOCK would
    // silently release the first.
    virtual bool acquireLocks(const QStringList& names, std::chrono::seconds timeout) = 0;
    virtual void releaseLocks(const QStringList& names) = 0;

    // Single-value reads built on getDataSet.
    QVariant sqlData(const QString& sql, const SqlParams& params = {});
    QString sqlString(const QString& sql, const SqlParams& params = {});
    qint64 sqlInteger(const QString& sql, const SqlParams& params = {});    // throws on null/non-numeric
    QString sqlSubQuery(const QString& sql, const SqlParams& params = {});  // the list rule
    QStringList sqlList(const QString& sql, const SqlParams& params = {});
};

// The first column of every row as text; none when the result has no
// fields (the reading of sqlList).
QStringList firstColumnTexts(RecordSet& records);

// A text as a single-quoted literal inside a statement text that still goes
// through the quote conversion: quotes and backslashes cannot end it. For
// texts that name rows (the list rule, change-log targets), never for values
// a statement could bind instead.
QString statementLiteral(const QString& value);

// A unit of work: begins a transaction on construction, rolls it back on
// destruction unless commit() was called.
class Transaction {
public:
    explicit Transaction(DataSource& source);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    DataSource& source_;
    bool done_ = false;
};

}  // namespace orvane
