#pragma once

#include "core/source/DataSource.h"

namespace orvane {

class OnlineLink;

// The data-centre source the working windows hold: it reaches the source of
// the current sign-in through the online link on every call, so a window
// opened before a reconnect or a new sign-in never works on a client that
// has been rebuilt meanwhile. Owned by the workspace; the link must outlive
// it. Every call fails with DatabaseError ("DW Not Connect") while the link
// has no source.
class DataCentreSource : public DataSource {
public:
    explicit DataCentreSource(OnlineLink& link) : link_(link) {}

    RecordSet getDataSet(const QString& sql, const SqlParams& params = {}) override;
    std::vector<RecordSet> getDataSets(const std::vector<SqlStatement>& statements) override;
    int updateDelta(const ChangeLog& log, const QString& targetSql) override;
    int updateDeltas(const std::vector<DeltaTarget>& targets) override;
    qint64 serialNumber(const QString& name) override;
    std::vector<qint64> serialNumbers(const QString& name, int count) override;
    qint64 peekSerialNumber(const QString& name) override;
    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    bool acquireLocks(const QStringList& names, std::chrono::seconds timeout) override;
    void releaseLocks(const QStringList& names) override;

private:
    DataSource& current() const;

    OnlineLink& link_;
};

}  // namespace orvane
