#pragma once

#include "core/db/MysqlResult.h"
#include "core/source/DataSource.h"
#include "core/source/DeltaResolver.h"
#include "core/source/SerialCounter.h"

#include <functional>

namespace orvane {

class MysqlSession;
class TraceSink;

// The DataSource of the local MySQL database, on a session the caller owns
// (it must outlive this object). Transactions and named locks are held on
// that session; counters are drawn on a second connection made with the
// session's parameters. Every statement and target statement is traced as a
// "MySQL:" line when a trace sink is attached; values are never traced.
class LocalSource : public DataSource {
public:
    explicit LocalSource(MysqlSession& session);

    void setTraceSink(TraceSink* sink);
    // Called before each statement and each change log, so that a window can
    // let pending messages run (it repaints while a long query runs).
    void setEventPump(std::function<void()> pump) { pump_ = std::move(pump); }

    RecordSet getDataSet(const QString& sql, const SqlParams& params = {}) override;
    // The statement getDataSet would run, with its result left to be read
    // row by row (MysqlRecordReader); a command gives a result without
    // columns. The session is busy until the result is read or destroyed.
    MysqlResult openResult(const QString& sql, const SqlParams& params = {});
    int updateDelta(const ChangeLog& log, const QString& targetSql) override;
    int updateDeltas(const std::vector<DeltaTarget>& targets) override;

    qint64 serialNumber(const QString& name) override;
    std::vector<qint64> serialNumbers(const QString& name, int count) override;
    qint64 peekSerialNumber(const QString& name) override;

    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override { return inTransaction_; }

    bool acquireLocks(const QStringList& names, std::chrono::seconds timeout) override;
    void releaseLocks(const QStringList& names) override;

private:
    MysqlSession& session_;
    TraceSink* trace_ = nullptr;
    std::function<void()> pump_;
    DeltaResolver resolver_;
    SerialCounter counter_;
    bool inTransaction_ = false;
};

}  // namespace orvane
