/*
 * Wraps a data source so that a callback runs ahead of the calls that read, write, lock or control
 * a transaction, then hands the arguments on and returns the inner result unchanged. The callback
 * runs on the caller's thread, so a call does not reach the inner source until it returns; if it
 * throws, that call is not made.
 */
#pragma once

#include "core/source/DataSource.h"

#include <cstdio>
#include <functional>

namespace orvane::test {

// Passes every call to the source it wraps; before each one it calls
// `before` with the call's name. The crash harness uses it to stop a save
// at an exact point and kill the process there.
class SteppingSource : public DataSource {
public:
    // `inner` is kept by reference and must outlive this object. `before` must hold a callable,
    // since calling an empty std::function throws.
    SteppingSource(DataSource& inner, std::function<void(const char*)> before)
        : inner_(inner), before_(std::move(before))
    {}

    RecordSet getDataSet(const QString& sql, const SqlParams& params = {}) override
    {
        before_("getDataSet");
        return inner_.getDataSet(sql, params);
    }
    int updateDelta(const ChangeLog& log, const QString& targetSql) override
    {
        before_("updateDelta");
        return inner_.updateDelta(log, targetSql);
    }
    int updateDeltas(const std::vector<DeltaTarget>& targets) override
    {
        before_("updateDeltas");
        return inner_.updateDeltas(targets);
    }
    qint64 serialNumber(const QString& name) override
    {
        before_("serialNumber");
        return inner_.serialNumber(name);
    }
    std::vector<qint64> serialNumbers(const QString& name, int count) override
    {
        before_("serialNumbers");
        return inner_.serialNumbers(name, count);
    }
    // Forwarded without the callback, as is inTransaction, so neither shows up as a step.
    qint64 peekSerialNumber(const QString& name) override { return inner_.peekSerialNumber(name); }
    void beginTransaction() override
    {
        before_("beginTransaction");
        inner_.beginTransaction();
    }
    void commit() override
    {
        // Stopping in the callback here leaves the transaction's work sent but its commit not yet
        // requested.
        before_("commit");
        inner_.commit();
    }
    void rollback() override
    {
        before_("rollback");
        inner_.rollback();
    }
    bool inTransaction() const override { return inner_.inTransaction(); }
    bool acquireLocks(const QStringList& names, std::chrono::seconds timeout) override
    {
        before_("acquireLocks");
        return inner_.acquireLocks(names, timeout);
    }
    void releaseLocks(const QStringList& names) override
    {
        before_("releaseLocks");
        inner_.releaseLocks(names);
    }

private:
    DataSource& inner_;
    std::function<void(const char*)> before_;
};

}  // namespace orvane::test
