/*
 * Builds the table of functions that programs call by name, each row holding a name, argument
 * limits and a lambda, most of them working on the shared HostContext. datarequest fills fcds and
 * records its SQL; the applyupdate functions later use both to decide where pending changes are
 * written, so they rely on an earlier datarequest. The packet functions carry record sets and
 * change logs as values instead, without touching that state. Before the table is returned, its
 * functions are wrapped so that database and record-set faults reach programs as EDatabaseError.
 */
#include "core/scripthost/HostFunctions.h"

#include "core/data/RecordPacket.h"
#include "core/db/TraceSink.h"
#include "core/scripthost/HostError.h"
#include "core/scripthost/PatientAddress.h"
#include "core/scripthost/ScriptHostState.h"
#include "core/scripthost/SharedRecordSetObject.h"
#include "core/scripthost/VariantConversion.h"
#include "core/source/DataSource.h"
#include "core/util/FileHelpers.h"
#include "core/util/StoredPasswordCipher.h"
#include "core/util/TextHelpers.h"
#include "core/util/UiServices.h"

#include <stdexcept>

namespace orvane {

using script::HostFunction;
using script::Value;
using Args = std::vector<Value>;

namespace {

constexpr int kAny = -1;

// The change log of another record set, its fields read as the columns of
// the last datarequest's result (where fcds came from), so that the write
// reaches that table whatever the record set was filled from.
ChangeLog asColumnsOfLastRequest(const ChangeLog& log, const RecordSet& requested)
{
    // Fields are matched by name, not position. If the log has hn and note but the last request
    // returned only hn, hn takes that column's origin table and column, while note gets empty
    // ones.
    std::vector<FieldDef> fields = log.fields();
    for (FieldDef& field : fields) {
        const int i = requested.fieldIndex(field.name);
        field.originTable = i < 0 ? QString() : requested.field(i).originTable;
        field.originColumn = i < 0 ? QString() : requested.field(i).originColumn;
    }
    // The changes are copied unaltered; they still fit because the field list keeps its length and
    // order.
    ChangeLog relabelled(std::move(fields));
    for (const auto& change : log.changes())
        relabelled.add(change);
    return relabelled;
}

// Writes the pending changes of a shared record set to the table of the last
// datarequest, then forgets them whether or not there were any.
Value applyUpdate(HostContext& c, const char* name)
{
    RecordSet& set = *c.state.recordSet(QLatin1String(name));
    if (set.changeCount() > 0) {
        const ChangeLog log = set.changeLog();
        // The log of fcds goes out as it stands, since datarequest filled that set; fcds2 and
        // fcds3 are relabelled first.
        c.source.updateDelta(&set == &c.state.fcds() ? log : asColumnsOfLastRequest(log, c.state.fcds()),
                             c.state.lastDataRequest);
    }
    // Reached only when updateDelta did not throw; after an exception the changes stay pending.
    set.mergeChangeLog();
    return {};
}

// The key of bcds2's index: its first key field, else its first field.
int indexField(const RecordSet& set)
{
    for (int i = 0; i < set.fieldCount(); ++i)
        if (set.field(i).key)
            return i;
    // Needs a set with at least one field; findKey checks that before calling.
    return 0;
}

Value findKey(HostContext& c, const Value& key)
{
    RecordSet& set = c.state.bcds2();
    if (!set.hasFields())
        return Value(false);
    const int field = indexField(set);
    // The key goes through toVariant with the index field's type, so locate is not handed whatever
    // type the program happened to pass.
    return Value(set.locate(set.field(field).name, script::toVariant(key, set.field(field).type)));
}

}  // namespace

// The lambdas keep a reference to c itself, not a copy, so the context object must live as long as
// the returned table.
std::vector<HostFunction> hostFunctions(HostContext& c)
{
    // Returns Empty whatever it is given; shared by the rows that are accepted but do nothing.
    auto nothing = [](Args&) { return Value(); };
    std::vector<HostFunction> table = {
        {"datarequest", 1, 1,
         [&c](Args& a) {
             const QString sql = a[0].toString();
             c.state.fcds() = c.source.getDataSet(sql);
             // Recorded only after the query succeeded. If getDataSet throws, fcds and the
             // recorded SQL both stay as they were and still belong together.
             c.state.lastDataRequest = sql;
             return Value();
         }},
        {"update_delta", 2, 2,
         [&c](Args& a) {
             // This older form never tells programs about a failed write
             // (a refused row or an error); the statement trace shows it.
             const QString target = a[1].toString();
             // Takes the reason from either path: a count of refused rows, so that 3 gives "3
             // row(s) not written", or the text of an exception. The target was converted before
             // the try, so a bad second argument still raises an error in the program, while a
             // std::exception from reading the packet ends up here.
             QString failure;
             try {
                 const int notWritten =
                     c.source.updateDelta(RecordPacket::readChangeLog(packetBytes(a[0])), target);
                 if (notWritten > 0)
                     failure = QStringLiteral("%1 row(s) not written").arg(notWritten);
             } catch (const std::exception& error) {
                 failure = QString::fromUtf8(error.what());
             }
             // Without a trace the failure is dropped and the program carries on.
             if (!failure.isEmpty() && c.trace)
                 c.trace->addLine(TraceSink::line(
                     kMysqlTracePrefix,
                     QStringLiteral("-- update_delta failed on \"%1\": %2").arg(target, failure)));
             return Value();
         }},
        {"HOSxP_GetDataSet", 1, 1,
         [&c](Args& a) { return packetValue(RecordPacket::write(c.source.getDataSet(a[0].toString()))); }},
        {"HOSxP_UpdateDelta", 2, 2,
         [&c](Args& a) {
             // No try here, unlike update_delta: an exception from reading the packet or from
             // writing reaches the program.
             c.source.updateDelta(RecordPacket::readChangeLog(packetBytes(a[0])), a[1].toString());
             return Value();
         }},
        {"getsqldata", 1, 1,
         [&c](Args& a) { return script::fromVariant(c.source.sqlData(a[0].toString())); }},
        {"getsqlsubquerydata", 1, 1, [&c](Args& a) { return Value(c.source.sqlSubQuery(a[0].toString())); }},
        {"getserialnumber", 1, 1, [&c](Args& a) { return Value(c.source.serialNumber(a[0].toString())); }},
        {"applyupdate_fcds", 0, 0, [&c](Args&) { return applyUpdate(c, "fcds"); }},
        {"applyupdate_fcds2", 0, 0, [&c](Args&) { return applyUpdate(c, "fcds2"); }},
        {"applyupdate_fcds3", 0, 0, [&c](Args&) { return applyUpdate(c, "fcds3"); }},
        {"fcds2_findkey", 1, 1, [&c](Args& a) { return findKey(c, a[0]); }},
        {"GetGlobalValue", 1, 1,
         [&c](Args& a) {
             const QString name = a[0].toString();
             if (const auto value = c.state.global(name))
                 return Value(*value);
             // A missing name is not an error: the user sees a message and the program goes on
             // with Null, which it can tell from a value stored as empty text.
             c.ui.message(QStringLiteral("Global Value not found or not set ") + name);
             return Value::null();
         }},
        {"SetGlobalValue", 2, 2,
         [&c](Args& a) {
             c.state.setGlobal(a[0].toString(), a[1].toString());
             return Value();
         }},
        {"get_patient_address", 1, 1,
         [&c](Args& a) { return Value(patientAddress(c.source, a[0].toString())); }},
        {"get_new_guid", 0, 0, [](Args&) { return Value(NewGUIDString()); }},
        {"get_onlineid", 0, 0, [](Args&) { return Value(QString()); }},
        {"replacestr", 3, 3,
         [](Args& a) { return Value(ReplaceStr(a[0].toString(), a[1].toString(), a[2].toString())); }},
        {"encrypt_password", 1, 1,
         [&c](Args& a) {
             // asHostCall translates just DatabaseError and RecordSetError, so this exception
             // leaves the wrapper as a plain runtime_error.
             if (!c.cipher)
                 throw std::runtime_error("encrypt_password: no key phrase is set for this installation");
             return Value(c.cipher->encipher(a[0].toString()));
         }},
        {"setcursorbusy", 1, 1,
         [&c](Args& a) {
             // A switch, not a count: one false clears however many trues.
             const bool busy = a[0].toBoolean();
             // setBusy is called on a change only: starting from false, the calls true, true,
             // false reach it twice, once with true and once with false.
             if (busy != c.state.cursorBusy)
                 c.ui.setBusy(busy);
             c.state.cursorBusy = busy;
             return Value();
         }},
        {"fileopendialog", 1, 1,
         [&c](Args& a) { return Value(c.ui.chooseFile(QString(), qtFileFilter(a[0].toString()), false)); }},
        {"setstatuslabel", 0, kAny,
         [&c](Args&) {
             // The arguments are ignored, but pending window events get to run, so a long loop
             // that reports its status keeps the window responding.
             c.ui.processEvents();
             return Value();
         }},
        {"setprogressbar", 0, kAny,
         [&c](Args&) {
             // As for setstatuslabel: nothing is displayed, only events are processed.
             c.ui.processEvents();
             return Value();
         }},
        {"getpickuplist", 0, kAny, [](Args&) { return Value(QString()); }},
        // Accepted so that programs written for the HIS's own host run here unchanged.
        {"zquery", 0, kAny, nothing},
        {"zquery2", 0, kAny, nothing},
        {"execsql", 0, kAny, nothing},
        {"getdaterange", 0, kAny, nothing},
        {"date_result1", 0, kAny, nothing},
        {"date_result2", 0, kAny, nothing},
        {"report_value", 0, kAny, nothing},
        {"preset_value", 0, kAny, nothing},
        {"incyear", 0, kAny, nothing},
        {"resyncvn", 0, kAny, nothing},
        {"dbf1", 0, kAny, nothing},
        {"dbf2", 0, kAny, nothing},
        {"ExportDatasetToExcel", 0, kAny, nothing},
        {"CreateDatasetReport", 0, kAny, nothing},
        {"ShowOPDPatientFindDialog", 0, kAny, nothing},
        {"RunHOSxP_ScriptProgram", 0, kAny, nothing},
        {"ShowDebugText", 0, kAny, nothing},
        {"PrintReportWithParam", 0, kAny, nothing},
        {"PrintReportToPrinterWithParam", 0, kAny, nothing},
        {"MoneyToThaiString", 0, kAny, nothing},
    };
    // Wrapping in one place covers each row, so a new one needs no error translation of its own.
    for (HostFunction& f : table)
        f = asHostFunction(std::move(f));
    return table;
}

}  // namespace orvane
