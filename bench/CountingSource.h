/*
 * Forwards calls to another source and counts them, so that a benchmark can report how many
 * database calls a computation makes. The count goes up before the call is passed on, so a call
 * that throws is counted too. One call counts as one however many statements, targets or serial
 * numbers it carries, so batching shows as a lower count. Nothing here resets the count; the user
 * sets it to zero before the stretch to be measured.
 */
#pragma once

#include "core/source/DataSource.h"

namespace orvane::bench {

// Forwards to a source and counts its calls.
class CountingSource : public DataSource {
public:
    // Keeps only a reference, so the inner source must outlive this object.
    explicit CountingSource(DataSource& inner) : inner_(inner) {}
    int calls = 0;

    RecordSet getDataSet(const QString& sql, const SqlParams& params) override
    {
        ++calls;
        return inner_.getDataSet(sql, params);
    }
    std::vector<RecordSet> getDataSets(const std::vector<SqlStatement>& statements) override
    {
        ++calls;
        return inner_.getDataSets(statements);
    }
    int updateDelta(const ChangeLog& log, const QString& target) override
    {
        ++calls;
        return inner_.updateDelta(log, target);
    }
    int updateDeltas(const std::vector<DeltaTarget>& targets) override
    {
        ++calls;
        return inner_.updateDeltas(targets);
    }
    qint64 serialNumber(const QString& name) override
    {
        ++calls;
        return inner_.serialNumber(name);
    }
    std::vector<qint64> serialNumbers(const QString& name, int count) override
    {
        ++calls;
        return inner_.serialNumbers(name, count);
    }
    qint64 peekSerialNumber(const QString& name) override
    {
        ++calls;
        return inner_.peekSerialNumber(name);
    }
    void beginTransaction() override
    {
        ++calls;
        inner_.beginTransaction();
    }
    void commit() override
    {
        ++calls;
        inner_.commit();
    }
    void rollback() override
    {
        ++calls;
        inner_.rollback();
    }
    // Not counted: asking for the state leaves the figure unchanged.
    bool inTransaction() const override { return inner_.inTransaction(); }
    bool acquireLocks(const QStringList& names, std::chrono::seconds timeout) override
    {
        ++calls;
        return inner_.acquireLocks(names, timeout);
    }
    void releaseLocks(const QStringList& names) override
    {
        ++calls;
        inner_.releaseLocks(names);
    }

private:
    DataSource& inner_;
};

}  // namespace orvane::bench
