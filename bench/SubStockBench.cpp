// The unit's online stock movements through orvane-dw: confirming the
// receipt of a 300-line hospital issue (card lines, header and lines in one
// locked save) and saving a 100-line issue from the latest summary's lots
// (checked against what each lot still holds). Timed: the second press of
// the save only. Counted: calls of the data source, each one round trip to
// orvane-dw online (open_calls: the opening, for the record).
#include "CountingSource.h"
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "SignedInDw.h"
#include "online/DwSelectProductInSubStock.h"
#include "online/DwSubStockInEditor.h"
#include "online/DwSubStockOutEditor.h"

#include <benchmark/benchmark.h>

using namespace orvane;
using orvane::bench::CountingSource;

namespace {

// Kept below 1000, because newIssue numbers an issue's lines from id * 1000.
constexpr int kReceiptLines = 300;
constexpr int kIssueLines = 100;
// The fixture's SQL spells this department out as 12, so the two must change together.
constexpr qint64 kUnit = 12;

std::string icode(int item)
{
    return std::to_string(1000000 + item);
}

std::string joined(const std::vector<std::string>& rows)
{
    // Puts commas between the rows and none at the end, so "(1)" and "(2)" give "(1),(2)", ready
    // to follow "values". An empty list gives an empty text, which would leave the insert
    // incomplete.
    std::string sql;
    for (const std::string& r : rows)
        sql += (sql.empty() ? "" : ",") + r;
    return sql;
}

// The hospital's data centre: 300 items of store 1 offered to unit 12, each
// with a main-stock lot; the unit's February summary holds 100 receipt lines
// with plenty in each.
struct DataCentre {
    test::LocalDatabase db{true};
    // Number of the last issue made. The fixture is shared by the benchmarks of this program, so
    // the ids keep rising from one benchmark to the next.
    int issues = 0;

    DataCentre()
    {
        std::vector<std::string> items, sub, lots, receiptLines, summary;
        for (int i = 0; i < kReceiptLines; ++i) {
            const std::string code = "'" + icode(i) + "'";
            items.push_back("(" + code + ",1,'Item " + std::to_string(i) + "','10 mg','tab','Y','Y')");
            sub.push_back("(" + code + ",12,'Item " + std::to_string(i) + "','10 mg','tab','Y')");
            // Lot ids run from 1 to 300 and lot numbers from L0 to L299. The issue lines of
            // newIssue refer to both, so item 7 is lot 8, "L7", in either place.
            lots.push_back("(" + std::to_string(i + 1) + "," + code + ",100000,0.5,'2027-01-31','L" +
                           std::to_string(i) + "')");
        }
        for (int i = 0; i < kIssueLines; ++i) {
            const std::string code = "'" + icode(i) + "'";
            receiptLines.push_back("(" + std::to_string(900000 + i) + ",999999," + code +
                                   ",1000000,0.5,'2027-01-31','R" + std::to_string(i) + "')");
            // Summary line i must name the receipt line and lot number made just above: i = 7
            // gives 900007 and "R7" in both tables.
            summary.push_back("('25670229',12," + code + "," + std::to_string(900000 + i) + ",'R" +
                              std::to_string(i) + "',1000000)");
        }
        db.database().runSql(
            "insert into stock_warehouse values (1,'คลังยา รพ.');"
            "insert into stock_department (department_id,department_name,oldcode) values "
            "(12,'รพ.สต.บ้านนา','07788');"
            "insert into ds_paysubto (ds_paysubto_code,department_id,name) values ('02',12,'ห้องตรวจโรค');"
            "insert into ds_mainproduct (icode,warehouse_id,name,strength,units,istatus,pcu) values " +
            joined(items) +
            ";"
            "insert into ds_subproduct (icode,department_id,name,strength,units,istatus) values " +
            joined(sub) +
            ";"
            "insert into ds_stockin_detail (ds_stockin_detail_id,icode,qty_in,in_price,expire_date,lot_no) "
            "values " +
            joined(lots) +
            ";"
            "insert into ds_substockin (ds_substockin_id,department_id,ds_substockin_date) values "
            "(999999,12,'2024-02-05');"
            "insert into ds_substockin_detail "
            "(ds_substockin_detail_id,ds_substockin_id,icode,qty_in,in_price,"
            "expire_date,lot_no) values " +
            joined(receiptLines) +
            ";"
            "insert into ds_substock_summary (substock_summary_code,department_id,peroid_year,peroid_month,"
            "date_summary) values ('25670229',12,'2567','02','2024-02-29');"
            "insert into ds_substock_summary_detail (substock_summary_code,department_id,icode,"
            "ds_substockin_detail_id,lot_no,balance) values " +
            joined(summary) + ";");
    }

    // A new 300-line hospital issue to the unit; its id.
    qint64 newIssue()
    {
        // Line ids are id * 1000 + i, so issue 2 owns 2000 to 2299 and cannot collide with issue 1
        // or 3. Each line issues 10 and 1 free from the item's main-stock lot.
        const int id = ++issues;
        std::vector<std::string> lines;
        for (int i = 0; i < kReceiptLines; ++i)
            lines.push_back("(" + std::to_string(id * 1000 + i) + "," + std::to_string(id) + ",'" + icode(i) +
                            "'," + std::to_string(i + 1) + ",'L" + std::to_string(i) + "',10,1,0.5,'Y')");
        db.database().runSql(
            "insert into ds_stockout (ds_stockout_id,ds_doc_no,ds_stockout_date,warehouse_id,"
            "stock_department_id) values (" +
            std::to_string(id) + ",'2567-" + std::to_string(id) +
            "','2024-03-06 10:00:00',1,12);"
            "insert into ds_stockout_detail (ds_stockout_detail_id,ds_stockout_id,icode,"
            "ds_stockin_detail_id,lot_no,qty_out,qty_free,price,has_stock) values " +
            joined(lines) + ";");
        return id;
    }
};

DataCentre& dataCentre()
{
    // Built on first use, so the inserts run once and the benchmarks share the data, including
    // what earlier ones saved.
    static DataCentre d;
    return d;
}

bench::SignedInDw& server()
{
    // The call to dataCentre() completes that static first. Statics are destroyed in reverse
    // order, so the server goes before the database it serves.
    static bench::SignedInDw s(dataCentre().db.database(), {{"rows", 1000000}});
    return s;
}

SessionState unitSession()
{
    SessionState session;
    session.currentLoginName = QStringLiteral("bench");
    session.dwDepartmentId = kUnit;
    return session;
}

// Works the same on a local source or one through orvane-dw, since the editor sees only the
// counting wrapper. Every iteration makes an issue of its own, because the timed confirm changes
// the data and the next iteration needs one that is still unconfirmed.
void confirmReceipt(benchmark::State& state, DataSource& dw)
{
    const SessionState session = unitSession();
    test::ScriptedUi ui;
    CountingSource counted(dw);
    int opening = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 issue = dataCentre().newIssue();
        // newIssue writes straight to the database, not through the counter. The reset starts the
        // opening's count, which then covers open and the first confirm.
        counted.calls = 0;
        DwSubStockInEditor editor(counted, session, ui);
        editor.open(issue);
        editor.confirm();
        opening = counted.calls;
        // Cleared again so that the timed confirm is counted by itself. As the reset comes in
        // every iteration, dw_calls reports the last iteration, not a sum.
        counted.calls = 0;
        state.ResumeTiming();
        if (!editor.confirm())
            state.SkipWithError("not confirmed");
    }
    state.counters["lines"] = kReceiptLines;
    state.counters["dw_calls"] = counted.calls;
    state.counters["open_calls"] = opening;
}

// Opens an issue, picks the receiver, takes 1 from each lot the picker finds and presses save
// once, all untimed. The second save is timed and counted by itself, as in confirmReceipt.
void saveIssue(benchmark::State& state, DataSource& dw)
{
    const SessionState session = unitSession();
    test::ScriptedUi ui;
    CountingSource counted(dw);
    int opening = 0;
    for (auto _ : state) {
        state.PauseTiming();
        counted.calls = 0;
        DwSubStockOutEditor editor(counted, session, ui);
        editor.open(kUnit);
        editor.chooseReceiver(QStringLiteral("ห้องตรวจโรค"));
        DwSelectProductInSubStock picker(counted);
        RecordSet& lots = picker.search(kUnit, {}, false);
        for (lots.first(); !lots.eof(); lots.next()) {
            editor.takeLot(lots);
            // The order matters: takeLot sets up the entry from the current lot, the quantity is
            // then written into it, and putEntry adds it to the issue.
            editor.entry().qty = 1;
            editor.putEntry();
        }
        editor.save();
        opening = counted.calls;
        counted.calls = 0;
        state.ResumeTiming();
        if (!editor.save())
            state.SkipWithError("not saved");
    }
    state.counters["lines"] = kIssueLines;
    state.counters["dw_calls"] = counted.calls;
    state.counters["open_calls"] = opening;
}

void confirmReceiptLocal(benchmark::State& state)
{
    confirmReceipt(state, dataCentre().db.source());
}
void saveIssueLocal(benchmark::State& state)
{
    saveIssue(state, dataCentre().db.source());
}
void confirmReceiptThroughDw(benchmark::State& state)
{
    // Checked before server() is called, because its first call starts the program and signs in to
    // it.
    if (!bench::SignedInDw::built())
        return state.SkipWithError("orvane-dw is not built");
    confirmReceipt(state, server().source);
}
void saveIssueThroughDw(benchmark::State& state)
{
    if (!bench::SignedInDw::built())
        return state.SkipWithError("orvane-dw is not built");
    saveIssue(state, server().source);
}

}  // namespace

// The count is fixed because each iteration also carries untimed preparation; left to itself, the
// library would repeat both until the timed part alone filled its minimum time.
BENCHMARK(confirmReceiptLocal)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(saveIssueLocal)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// Real time matters most here: the work of orvane-dw is done in another process, whose processor
// time this one's clock does not include.
BENCHMARK(confirmReceiptThroughDw)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(saveIssueThroughDw)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
