#pragma once

#include "core/source/DataSource.h"
#include "online/DwClient.h"
#include "online/DwEndpoint.h"

#include <QDateTime>

namespace orvane {

class TraceSink;

// The DataSource of the data-centre server: every call is a method of
// orvane-dw on this source's server session (DwClient). Values are sent
// beside the statement and bound by the server on its own connection; this
// class never writes them into SQL text. Transactions, named locks and the
// database chosen with "use" live in the server session; a session the
// server expired is renewed by itself outside a transaction (see DwClient).
//
// The first call signs in; a server that cannot be reached fails that call
// (and every later one, each trying again) with DatabaseError. Every server
// error is a DatabaseError with the server's message.
class DwSource : public DataSource {
public:
    explicit DwSource(DwEndpoint endpoint);

    // getDataSet writes "[DW]:yyyy-mm-dd hh:nn:ss.zzz : statement" here.
    void setTraceSink(TraceSink* sink) { trace_ = sink; }
    const DwEndpoint& endpoint() const { return client_.endpoint(); }

    // Signs in now; throws DatabaseError.
    void connect() { client_.connect(); }
    bool isConnected() const { return client_.isConnected(); }

    RecordSet getDataSet(const QString& sql, const SqlParams& params = {}) override;
    // One call of DW_GetDataSets from wire version 4 on; one call each before.
    std::vector<RecordSet> getDataSets(const std::vector<SqlStatement>& statements) override;
    int updateDelta(const ChangeLog& log, const QString& targetSql) override;
    int updateDeltas(const std::vector<DeltaTarget>& targets) override;

    qint64 serialNumber(const QString& name) override;
    std::vector<qint64> serialNumbers(const QString& name, int count) override;
    // serial_no + 1 read with a query; 1 on any failure.
    qint64 peekSerialNumber(const QString& name) override;

    void beginTransaction() override;
    void commit() override;
    // Nothing to do (and no error) when the server already ended the
    // transaction with an expired session.
    void rollback() override;
    bool inTransaction() const override { return client_.transactionOpen(); }

    bool acquireLocks(const QStringList& names, std::chrono::seconds timeout) override;
    void releaseLocks(const QStringList& names) override;

    // The traced variant: one line "yyyymmdd hh:nn:ss.zzz:statement", then
    // getDataSet (whose own "[DW]:" line ends on top).
    RecordSet getDataSetTraced(const QString& sql, const SqlParams& params = {});
    // GetSQLDateData: the first column of the first row as a date-time; the
    // current date and time when there is no row; invalid when it is null.
    QDateTime sqlDate(const QString& sql, const SqlParams& params = {});

    // The other methods of the server.
    void setDatabase(const QString& name);  // DW_SetDBName; renewed sessions choose it again
    QString databaseName();                 // DWDBName
    QString hosVariable(const QString& name);
    QString echo(const QString& text);

    // "[DW]:" + "yyyy-MM-dd hh:mm:ss.zzz" + " : " + the trimmed statement.
    static QString traceLine(const QString& statement, const QDateTime& at = QDateTime::currentDateTime());

private:
    DwClient client_;
    TraceSink* trace_ = nullptr;
};

}  // namespace orvane
