/*
 * Turns each DataSource operation into a named server call with JSON arguments. The client also
 * keeps the session's state: the chosen database, whether a transaction is open, and the locks
 * held. That state is mostly recorded after the server call returns, so a call that throws leaves
 * it as it was; rollback() and releaseLocks() clear theirs first. Where a trace sink is set,
 * queries are traced before they are sent, so a failing statement is in the trace too.
 */
#include "online/DwSource.h"

#include "core/data/RecordPacket.h"
#include "core/db/DatabaseError.h"
#include "core/db/TraceSink.h"
#include "core/wire/DwWire.h"

#include <QRegularExpression>

namespace orvane {

using nlohmann::json;

namespace {

// The database a "use" statement chooses, unquoted; empty for any other statement.
QString chosenDatabase(const QString& sql)
{
    // The whole text must be one "use" statement: "USE `a``b`;" gives a`b, while "use a b" does
    // not match. The quoted form is tried first because it may hold blanks and semicolons.
    static const QRegularExpression use(QStringLiteral(R"(^\s*use\s+(`(?:[^`]|``)+`|[^\s;`]+)\s*;?\s*$)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto match = use.match(sql);
    if (!match.hasMatch())
        return {};
    QString name = match.captured(1);
    if (name.startsWith(QLatin1Char('`')))
        name = name.mid(1, name.size() - 2).replace(QLatin1String("``"), QLatin1String("`"));
    return name;
}

json statementArgs(const char* key, const QString& sql, const SqlParams& params)
{
    json args{{key, dw::utf8(sql)}};
    if (!params.isEmpty())
        args["params"] = dw::paramsToJson(params);
    return args;
}

json deltaArgs(const ChangeLog& log, const QString& targetSql)
{
    // The packed change log is sent as base64 because a JSON string cannot carry raw bytes.
    return json{{"Delta", dw::toBase64(RecordPacket::writeChangeLog(log))}, {"SQLText", dw::utf8(targetSql)}};
}

json namesJson(const QStringList& names)
{
    json out = json::array();
    for (const QString& name : names)
        out.push_back(dw::utf8(name));
    return out;
}

}  // namespace

DwSource::DwSource(DwEndpoint endpoint) : client_(std::move(endpoint)) {}

QString DwSource::traceLine(const QString& statement, const QDateTime& at)
{
    return QLatin1String("[DW]:") + at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) +
           QLatin1String(" : ") + statement.trimmed();
}

RecordSet DwSource::getDataSet(const QString& sql, const SqlParams& params)
{
    if (trace_)
        trace_->addLine(traceLine(sql));
    RecordSet rows = client_.callForRows("DW_GetDataSet", statementArgs("sql", sql, params));
    // A "use" sent as a plain query changes the session's database, so it is noted for a renewed
    // session to choose again.
    if (const QString database = chosenDatabase(sql); !database.isEmpty())
        client_.setChosenDatabase(database);
    return rows;
}

std::vector<RecordSet> DwSource::getDataSets(const std::vector<SqlStatement>& statements)
{
    // A single statement gains nothing from a batch; it and an empty list go to the base class.
    if (statements.size() < 2 || client_.wireVersion() < 4)
        return DataSource::getDataSets(statements);
    json list = json::array();
    for (const SqlStatement& statement : statements) {
        if (trace_)
            trace_->addLine(traceLine(statement.sql));
        list.push_back(statementArgs("sql", statement.sql, statement.params));
    }
    std::vector<RecordSet> sets =
        client_.callForRowSets("DW_GetDataSets", json{{"statements", std::move(list)}}, statements.size());
    // Goes in statement order, so of several "use" statements the last stays recorded.
    for (const SqlStatement& statement : statements)
        if (const QString database = chosenDatabase(statement.sql); !database.isEmpty())
            client_.setChosenDatabase(database);
    return sets;
}

RecordSet DwSource::getDataSetTraced(const QString& sql, const SqlParams& params)
{
    if (trace_)
        trace_->addLine(TraceSink::line(QLatin1StringView(), sql));
    return getDataSet(sql, params);
}

QDateTime DwSource::sqlDate(const QString& sql, const SqlParams& params)
{
    const RecordSet rows = getDataSet(sql, params);
    if (rows.isEmpty() || !rows.hasFields())
        return QDateTime::currentDateTime();
    const QVariant value = rows.value(0);
    // A date alone becomes the start of that day. Text must have both date and time in the given
    // form, otherwise the result is invalid.
    switch (value.typeId()) {
        case QMetaType::QDateTime:
            return value.toDateTime();
        case QMetaType::QDate:
            return value.toDate().startOfDay();
        default:
            return QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
}

int DwSource::updateDelta(const ChangeLog& log, const QString& targetSql)
{
    return client_.call("DW_UpdateDelta", deltaArgs(log, targetSql)).get<int>();
}

int DwSource::updateDeltas(const std::vector<DeltaTarget>& targets)
{
    json deltas = json::array();
    for (const DeltaTarget& target : targets)
        deltas.push_back(deltaArgs(target.log, target.targetSql));
    return client_.call("DW_UpdateDeltas", json{{"deltas", deltas}}).get<int>();
}

qint64 DwSource::serialNumber(const QString& name)
{
    return client_.call("DW_GetSerialNumber", json{{"sn", dw::utf8(name)}}).get<qint64>();
}

std::vector<qint64> DwSource::serialNumbers(const QString& name, int count)
{
    return client_.call("DW_GetSerialNumbers", json{{"sn", dw::utf8(name)}, {"count", count}})
        .get<std::vector<qint64>>();
}

qint64 DwSource::peekSerialNumber(const QString& name)
{
    try {
        bool ok = false;
        const qint64 current =
            sqlString(QStringLiteral("select serial_no from serial where name=?"), {name}).toLongLong(&ok);
        // A stored 41 gives 42; a missing or non-numeric value gives 1. This only reads, so two
        // peeks can return the same number.
        return ok ? current + 1 : 1;
    } catch (const std::exception&) {
        return 1;
    }
}

void DwSource::beginTransaction()
{
    // The client keeps a single open-or-not flag, so transactions do not nest.
    if (client_.transactionOpen())
        throw DatabaseError(QStringLiteral("A transaction is already open on this data-centre session"));
    client_.call("DW_BeginTransaction", json::object());
    client_.setTransactionOpen(true);
}

void DwSource::commit()
{
    // If this throws, the transaction still counts as open and the caller can roll back.
    client_.call("DW_Commit", json::object());
    client_.setTransactionOpen(false);
}

void DwSource::rollback()
{
    if (!client_.transactionOpen())
        return;
    // Cleared before the call, so a second rollback() returns at once even when this one fails.
    client_.setTransactionOpen(false);
    try {
        client_.call("DW_Rollback", json::object());
    } catch (const DatabaseError&) {
        // The server could not be told: leave it the session, whose expiry
        // rolls the transaction back, rather than meet it again half-done.
        client_.abandonSession();
        throw;
    }
}

bool DwSource::acquireLocks(const QStringList& names, std::chrono::seconds timeout)
{
    const bool granted =
        client_.call("DW_AcquireLocks", json{{"names", namesJson(names)}, {"timeout", timeout.count()}})
            .get<bool>();
    // A refusal leaves the recorded count alone; a grant passes the number of names in this
    // request, not a running total.
    if (granted)
        client_.setLocksHeld(int(names.size()));
    return granted;
}

void DwSource::releaseLocks(const QStringList& names)
{
    // Set first, so a release that fails does not leave locks recorded as held.
    client_.setLocksHeld(0);
    client_.call("DW_ReleaseLocks", json{{"names", namesJson(names)}});
}

void DwSource::setDatabase(const QString& name)
{
    client_.call("DW_SetDBName", json{{"DB_name", dw::utf8(name)}});
    client_.setChosenDatabase(name);
}

QString DwSource::databaseName()
{
    return dw::qtext(client_.call("DWDBName", json::object()).get<std::string>());
}

QString DwSource::hosVariable(const QString& name)
{
    return dw::qtext(client_.call("DW_GetHOSVariable", json{{"sn", dw::utf8(name)}}).get<std::string>());
}

QString DwSource::echo(const QString& text)
{
    return dw::qtext(client_.call("EchoString", json{{"Value", dw::utf8(text)}}).get<std::string>());
}

}  // namespace orvane
