/*
 * Runs the methods a client calls by name. runMethod finds the handler in a fixed table; the
 * handler reads its JSON arguments, works on the session's source and returns a value, a record
 * set, several sets or a stream. Statements sent by clients go through admitStatement before they
 * run and followDatabase after, which keeps the audit log, the list of served databases and the
 * session's current database in step. Refusals and bad arguments leave as exceptions.
 * Transactions, locks and the chosen database belong to the session and so last from one call to
 * the next.
 */
#include "DwMethods.h"

#include "ResultStream.h"
#include "StatementHead.h"

#include "core/data/PacketError.h"
#include "core/data/RecordPacket.h"
#include "core/db/DatabaseError.h"
#include "core/wire/DwWire.h"

#include <algorithm>
#include <map>

namespace orvane::dw {

using nlohmann::json;

namespace {

QString textArg(const json& args, const char* name)
{
    // A missing argument throws from at; one of another type gets the message below.
    const json& value = args.at(name);
    if (!value.is_string())
        throw std::invalid_argument(std::string("argument ") + name + " must be a text");
    return qtext(value.get<std::string>());
}

// A whole number within [low, high]; a fraction or a text is refused rather
// than cut.
int wholeArg(const json& value, const char* name, int low, int high)
{
    // The type is tested first, because get would cut 1.5 to 1. The range is compared in 64 bits,
    // so 5000000000 is refused here rather than wrapped when it is narrowed to int below.
    if (!value.is_number_integer() || value.get<std::int64_t>() < low || value.get<std::int64_t>() > high)
        throw std::invalid_argument(std::string("argument ") + name + " must be a whole number from " +
                                    std::to_string(low) + " to " + std::to_string(high));
    return value.get<int>();
}

SqlParams paramsArg(const json& args)
{
    // The key is tested first because indexing a const object with a missing key is undefined.
    return args.contains("params") ? paramsFromJson(args["params"]) : SqlParams{};
}

void requireServedDatabase(const MethodCall& call, const QString& name)
{
    // The comparison is case-sensitive, so a name must be spelled as in the configuration.
    if (!call.config.databases.contains(name))
        throw MethodError(
            "forbidden", 403,
            QStringLiteral("The database %1 is not served by this data-centre server.").arg(name));
}

// Every statement passes here before it runs: all but plain reads are
// audited (a refused attempt too), and `use` reaches only the configured
// databases.
void admitStatement(MethodCall& call, const QString& sql)
{
    // Written before the check below, which may throw; the other way round a refused `use` would
    // leave no trace.
    if (!isPlainRead(sql))
        call.audit.write(call.session.account(), call.session.address(), qtext(call.method), sql);
    if (const auto database = usedDatabase(sql))
        requireServedDatabase(call, *database);
}

// After a statement ran: a "use" moves the session, and its counters, to
// the database it chose.
void followDatabase(MethodCall& call, const QString& sql)
{
    // Called only once the statement has succeeded. If it throws, this is not reached and the
    // session keeps its former database.
    if (const auto database = usedDatabase(sql))
        call.session.setDatabase(*database);
}

QString changeSummary(const ChangeLog& log)
{
    int inserted = 0, modified = 0, deleted = 0;
    for (const Change& change : log.changes()) {
        switch (change.kind) {
            case ChangeKind::Insert:
                ++inserted;
                break;
            case ChangeKind::Modify:
                ++modified;
                break;
            case ChangeKind::Delete:
                ++deleted;
                break;
        }
    }
    // Starts with a space because it is appended to the target statement: two inserts and a delete
    // give " [inserted 2, modified 0, deleted 1]".
    return QStringLiteral(" [inserted %1, modified %2, deleted %3]").arg(inserted).arg(modified).arg(deleted);
}

DeltaTarget deltaArg(const json& item)
{
    DeltaTarget target;
    try {
        // An unreadable packet becomes an invalid argument, so it is reported as the client's
        // error like other bad input.
        target.log = RecordPacket::readChangeLog(fromBase64(item.at("Delta").get<std::string>()));
    } catch (const PacketError& error) {
        throw std::invalid_argument(std::string("the change-log packet cannot be read: ") + error.what());
    }
    target.targetSql = qtext(item.at("SQLText").get<std::string>());
    return target;
}

// The common path for statements whose result is held whole: admit, run, follow, then count. The
// limit is tested on the finished result, so a statement over it has already run when the error is
// thrown. Exactly maxRows rows still pass.
RecordSet limitedDataSet(MethodCall& call, const QString& sql, const SqlParams& params)
{
    admitStatement(call, sql);
    RecordSet rows = call.session.source().getDataSet(sql, params);
    followDatabase(call, sql);
    if (rows.rowCount() > call.config.maxRows)
        throw rowLimitError(call.config.maxRows);
    return rows;
}

QString quotedName(QString name)
{
    // A backtick within the name is doubled so that it cannot end the quoting: a`b becomes `a``b`.
    name.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + name + QLatin1Char('`');
}

using Handler = MethodReply (*)(MethodCall&);

// A window's opening reads; more is a query to narrow, not to batch.
constexpr std::size_t kMaxStatementsPerCall = 64;

MethodReply echoString(MethodCall& call)
{
    return {textArg(call.args, "Value").toStdString(), {}};
}

MethodReply reverseString(MethodCall& call)
{
    const QString value = textArg(call.args, "Value");
    std::vector<char32_t> codePoints(value.toUcs4().begin(), value.toUcs4().end());
    std::reverse(codePoints.begin(), codePoints.end());
    return {QString::fromUcs4(codePoints.data(), qsizetype(codePoints.size())).toStdString(), {}};
}

// From wire version 3 on, the rows go out while they are read.
MethodReply getDataSet(MethodCall& call)
{
    const QString sql = textArg(call.args, "sql");
    // Older clients get the whole set in the reply, with the row limit already applied. For newer
    // ones the reply is made before the rows are counted, so the limit goes along with the stream.
    if (call.session.wire() < 3)
        return {nullptr, limitedDataSet(call, sql, paramsArg(call.args))};
    admitStatement(call, sql);
    MysqlResult result = call.session.source().openResult(sql, paramsArg(call.args));
    followDatabase(call, sql);
    return {nullptr, std::nullopt, std::make_shared<ResultStream>(std::move(result), call.config.maxRows)};
}

// Several statements in one round trip, each as DW_GetDataSet, their results
// held whole until the last has run: together they keep to the row limit.
MethodReply getDataSets(MethodCall& call)
{
    const json& statements = call.args.at("statements");
    if (!statements.is_array() || statements.empty() || statements.size() > kMaxStatementsPerCall)
        throw std::invalid_argument("argument statements must be a list of 1 to " +
                                    std::to_string(kMaxStatementsPerCall) + " statements");
    std::vector<RecordSet> sets;
    qint64 rows = 0;
    for (const json& statement : statements) {
        // Each set is held to the limit by itself, then the running total is. With a limit of
        // 1,000,000, sets of 600,000 and 500,000 rows each pass alone, but the second brings the
        // total to 1,100,000 and ends the call before a third statement runs.
        sets.push_back(limitedDataSet(call, textArg(statement, "sql"), paramsArg(statement)));
        rows += sets.back().rowCount();
        if (rows > call.config.maxRows)
            throw rowLimitError(call.config.maxRows);
    }
    MethodReply reply;
    reply.sets = std::move(sets);
    return reply;
}

MethodReply fbGetDataSet(MethodCall&)
{
    // Kept in the table so that a caller learns the method is unsupported (501) rather than
    // unknown (404).
    throw MethodError(kind::kNotSupported, 501,
                      QStringLiteral("FB_GetDataSet is not supported: this data-centre server has no "
                                     "Firebird database."));
}

MethodReply getSQLStringData(MethodCall& call)
{
    const RecordSet rows = limitedDataSet(call, textArg(call.args, "Value"), paramsArg(call.args));
    // No row or no column gives an empty text, not an error. The statement arrives under "Value"
    // here, not "sql".
    return {rows.isEmpty() || !rows.hasFields() ? std::string() : rows.asString(0).toStdString(), {}};
}

MethodReply getSQLIntegerData(MethodCall& call)
{
    const QString sql = textArg(call.args, "sql");
    admitStatement(call, sql);
    // sqlInteger does not go through limitedDataSet, so the steps before and after the statement
    // are made here by hand.
    const qint64 value = call.session.source().sqlInteger(sql, paramsArg(call.args));
    followDatabase(call, sql);
    return {value, {}};
}

MethodReply sqlExec(MethodCall& call)
{
    // Rows the statement may return are dropped, though the row limit still applies to them.
    limitedDataSet(call, textArg(call.args, "sql"), paramsArg(call.args));
    return {"OK", {}};
}

MethodReply updateDelta(MethodCall& call)
{
    // Decoded before the audit line is written, since that line needs the counts from the packet.
    const DeltaTarget target = deltaArg(call.args);
    call.audit.write(call.session.account(), call.session.address(), qtext(call.method),
                     target.targetSql + changeSummary(target.log));
    return {call.session.source().updateDelta(target.log, target.targetSql), {}};
}

// Several change logs in one transaction: the session's own when one is
// open, else one of this call's that commits only when every row applied.
MethodReply updateDeltas(MethodCall& call)
{
    // All packets are decoded before the first is audited or applied, so one unreadable packet
    // refuses the call with nothing changed.
    std::vector<DeltaTarget> targets;
    for (const json& item : call.args.at("deltas"))
        targets.push_back(deltaArg(item));
    for (const DeltaTarget& target : targets)
        call.audit.write(call.session.account(), call.session.address(), qtext(call.method),
                         target.targetSql + changeSummary(target.log));
    LocalSource& source = call.session.source();
    // Within the session's own transaction nothing is committed here; the client's later DW_Commit
    // or DW_Rollback decides.
    if (source.inTransaction())
        return {source.updateDeltas(targets), {}};
    Transaction transaction(source);
    const int errors = source.updateDeltas(targets);
    // Not reached when updateDeltas throws.
    transaction.commit();
    return {errors, {}};
}

MethodReply setDBName(MethodCall& call)
{
    const QString name = textArg(call.args, "DB_name");
    // Audited ahead of the check, as in admitStatement, so a refused name is recorded too.
    call.audit.write(call.session.account(), call.session.address(), qtext(call.method), name);
    requireServedDatabase(call, name);
    // A database name cannot be a bound value, hence the quoting. The session is told of the new
    // database only after this has succeeded.
    call.session.source().getDataSet(QStringLiteral("use ") + quotedName(name));
    call.session.setDatabase(name);
    return {1, {}};
}

MethodReply dbName(MethodCall& call)
{
    return {call.session.source().sqlString(QStringLiteral("select database()")).toStdString(), {}};
}

MethodReply serialNumber(MethodCall& call)
{
    const QString name = textArg(call.args, "sn");
    call.audit.write(call.session.account(), call.session.address(), qtext(call.method), name);
    return {call.session.serialNumbers(name, 1).front(), {}};
}

MethodReply serialNumbers(MethodCall& call)
{
    const QString name = textArg(call.args, "sn");
    // The upper bound limits how many numbers one call can reserve; 0 and negative counts are
    // refused.
    const int count = wholeArg(call.args.at("count"), "count", 1, 100000);
    call.audit.write(call.session.account(), call.session.address(), qtext(call.method),
                     name + QStringLiteral(" x%1").arg(count));
    return {call.session.serialNumbers(name, count), {}};
}

MethodReply hosVariable(MethodCall& call)
{
    // The variable's name comes in as "sn" and is bound, never joined into the statement.
    return {call.session.source()
                .sqlString(QStringLiteral("select sys_value from sys_var where sys_name=?"),
                           {textArg(call.args, "sn")})
                .toStdString(),
            {}};
}

MethodReply beginTransaction(MethodCall& call)
{
    // The transaction stays open on the session's source after this call returns, and
    // DW_UpdateDeltas looks for it there.
    call.session.source().beginTransaction();
    return {true, {}};
}

MethodReply commit(MethodCall& call)
{
    call.session.source().commit();
    return {true, {}};
}

MethodReply rollback(MethodCall& call)
{
    call.session.source().rollback();
    return {true, {}};
}

QStringList namesArg(const MethodCall& call)
{
    QStringList names;
    for (const json& name : call.args.at("names"))
        names << qtext(name.get<std::string>());
    return names;
}

MethodReply acquireLocks(MethodCall& call)
{
    // In seconds: 10 when the client gives none, and 0 is allowed.
    const auto timeout = std::chrono::seconds(
        call.args.contains("timeout") ? wholeArg(call.args["timeout"], "timeout", 0, 3600) : 10);
    const QStringList names = namesArg(call);
    const bool granted = call.session.source().acquireLocks(names, timeout);
    // Counted by names, and only when the request was granted; a refusal leaves heldLocks as it
    // was.
    if (granted)
        call.session.heldLocks += int(names.size());
    return {granted, {}};
}

MethodReply releaseLocks(MethodCall& call)
{
    const QStringList names = namesArg(call);
    call.session.source().releaseLocks(names);
    // Reduced by the number of names sent, so a client naming more than were counted could take it
    // below zero without the max.
    call.session.heldLocks = std::max(0, call.session.heldLocks - int(names.size()));
    return {true, {}};
}

const std::map<std::string, Handler, std::less<>>& handlers()
{
    // Names are matched exactly, case included. A new method needs its handler and an entry here,
    // or runMethod answers 404.
    static const std::map<std::string, Handler, std::less<>> table = {
        {"EchoString", echoString},
        {"ReverseString", reverseString},
        {"DW_GetDataSet", getDataSet},
        {"DW_GetSQLStringData", getSQLStringData},
        {"DW_UpdateDelta", updateDelta},
        {"DW_GetSQLIntegerData", getSQLIntegerData},
        {"DW_SetDBName", setDBName},
        {"DW_SQLExec", sqlExec},
        {"DW_GetSerialNumber", serialNumber},
        {"DW_GetHOSVariable", hosVariable},
        {"FB_GetDataSet", fbGetDataSet},
        {"DWDBName", dbName},
        // Extensions of this server.
        {"DW_GetDataSets", getDataSets},
        {"DW_GetSerialNumbers", serialNumbers},
        {"DW_UpdateDeltas", updateDeltas},
        {"DW_BeginTransaction", beginTransaction},
        {"DW_Commit", commit},
        {"DW_Rollback", rollback},
        {"DW_AcquireLocks", acquireLocks},
        {"DW_ReleaseLocks", releaseLocks},
    };
    return table;
}

}  // namespace

MethodError rowLimitError(int maxRows)
{
    // Returned, not thrown, so that the throw stands visibly at the place where the limit is
    // tested.
    return MethodError(kind::kLimit, 422,
                       QStringLiteral("The result has more than %1 rows, the limit of this data-centre "
                                      "server; narrow the query.")
                           .arg(maxRows));
}

MethodReply runMethod(MethodCall& call)
{
    const auto found = handlers().find(call.method);
    if (found == handlers().end())
        throw MethodError(kind::kUnknownMethod, 404,
                          QStringLiteral("TServerMethods1 has no method ") + qtext(call.method));
    // What a handler throws passes through unchanged to the caller of runMethod.
    return found->second(call);
}

}  // namespace orvane::dw
