/*
 * Forwards each data-source call to the source the online link holds at that moment. Most methods
 * go through current(), which turns a missing source into a DatabaseError; peekSerialNumber,
 * rollback and inTransaction ask the link themselves and do without one. Nothing is cached between
 * calls, so the steps of one transaction reach the same source only as long as the link keeps it.
 */
#include "core/app/DataCentreSource.h"

#include "core/app/OnlineLink.h"
#include "core/db/DatabaseError.h"

namespace orvane {

// The reference is for the call in hand only; storing it would bypass the fresh look-up that every
// call relies on.
DataSource& DataCentreSource::current() const
{
    DataSource* source = link_.source();
    if (!source)
        throw DatabaseError(QStringLiteral("DW Not Connect"));
    return *source;
}

RecordSet DataCentreSource::getDataSet(const QString& sql, const SqlParams& params)
{
    return current().getDataSet(sql, params);
}

std::vector<RecordSet> DataCentreSource::getDataSets(const std::vector<SqlStatement>& statements)
{
    return current().getDataSets(statements);
}

int DataCentreSource::updateDelta(const ChangeLog& log, const QString& targetSql)
{
    return current().updateDelta(log, targetSql);
}

int DataCentreSource::updateDeltas(const std::vector<DeltaTarget>& targets)
{
    return current().updateDeltas(targets);
}

qint64 DataCentreSource::serialNumber(const QString& name)
{
    return current().serialNumber(name);
}

std::vector<qint64> DataCentreSource::serialNumbers(const QString& name, int count)
{
    return current().serialNumbers(name, count);
}

qint64 DataCentreSource::peekSerialNumber(const QString& name)
{
    // Without a source the answer is 1 instead of an exception.
    DataSource* source = link_.source();
    return source ? source->peekSerialNumber(name) : 1;
}

void DataCentreSource::beginTransaction()
{
    current().beginTransaction();
}

void DataCentreSource::commit()
{
    current().commit();
}

void DataCentreSource::rollback()
{
    // With no source there is nothing to roll back, so a caller cleaning up after a lost link gets
    // no "DW Not Connect" error from here.
    if (DataSource* source = link_.source())
        source->rollback();
}

bool DataCentreSource::inTransaction() const
{
    const DataSource* source = link_.source();
    return source && source->inTransaction();
}

bool DataCentreSource::acquireLocks(const QStringList& names, std::chrono::seconds timeout)
{
    return current().acquireLocks(names, timeout);
}

void DataCentreSource::releaseLocks(const QStringList& names)
{
    current().releaseLocks(names);
}

}  // namespace orvane
