// The online requisition on a unit with 1,500 items and 24 months of period
// summaries (two lots per item and month): opening the reorder fill, and
// saving a 300-line requisition (second press). Counted: calls of the data
// source, each one round trip to orvane-dw online. Runs on the local
// database and, when orvane-dw is built, through a real orvane-dw.
#include "CountingSource.h"
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "SignedInDw.h"
#include "online/DwPrListEditor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <random>

using namespace orvane;
using orvane::bench::CountingSource;

namespace {

// With 24 months and two lots, this gives 1500 * 24 * 2 = 72,000 summary detail rows.
constexpr int kItems = 1500;
constexpr int kMonths = 24;
// The INSERTs in Unit write this department as a literal 12, so the two must change together.
constexpr qint64 kUnit = 12;

// Used for the stored rows and for the requisition lines alike, so both name the same items:
// 1000000 to 1001499.
std::string icode(int item)
{
    return std::to_string(1000000 + item);
}

// Runs rows of an INSERT in chunks.
void insertRows(const test::TestDatabase& db, const std::string& head, const std::vector<std::string>& rows)
{
    // Chunks keep the length of a statement bounded: 72,000 rows go out in 36 statements, 1,500 in
    // one. With no rows, nothing is sent.
    for (std::size_t i = 0; i < rows.size(); i += 2000) {
        std::string sql = head;
        for (std::size_t r = i; r < std::min(rows.size(), i + 2000); ++r)
            sql += (r == i ? "" : ",") + rows[r];
        db.runSql(sql + ";");
    }
}

// Two databases: dw plays the data centre, with products, limits and summaries, and local is the
// unit's own, which gets only its product rows.
struct Unit {
    test::LocalDatabase dw{true};
    test::LocalDatabase local{true};

    Unit()
    {
        dw.database().runSql(
            "insert into stock_warehouse values (1,'คลังยา รพ.');"
            "insert into stock_department (department_id,department_name,oldcode) values "
            "(12,'รพ.สต.บ้านนา','07788');");
        std::vector<std::string> main, sub, localItems, summaries, lines;
        // The fixed seed gives the same quantities on every run of a build, so results can be
        // compared.
        std::mt19937 random(7);
        for (int i = 0; i < kItems; ++i) {
            const std::string code = "'" + icode(i) + "'";
            main.push_back("(" + code + ",1,'Item " + std::to_string(i) + "','10 mg','tab','Y','Y')");
            // Each item has a minimum of 100 and a maximum of 400 in the data centre; the local
            // row below repeats the minimum under department 0.
            sub.push_back("(" + code + ",12,'Item " + std::to_string(i) + "','10 mg','tab','Y',100,400)");
            localItems.push_back("(" + code + ",0,'เม็ด',100)");
        }
        for (int m = 0; m < kMonths; ++m) {
            // m runs from January 2565 (m = 0) to December 2566 (m = 23). The code is year, month
            // and 28, such as 25650128, and links a summary to its detail rows.
            const int year = 2565 + m / 12;
            const int month = m % 12 + 1;
            char code[16];
            std::snprintf(code, sizeof code, "%04d%02d28", year, month);
            char monthText[4];
            std::snprintf(monthText, sizeof monthText, "%02d", month);
            summaries.push_back(std::string("('") + code + "',12,'" + std::to_string(year) + "','" +
                                monthText + "')");
            // The lot id is item * 10 + lot, so item 3 has lots 31 and 32. Ids differ between
            // items and come back in each month, as the same lot carried on.
            for (int i = 0; i < kItems; ++i)
                for (int lot = 1; lot <= 2; ++lot)
                    lines.push_back(std::string("('") + code + "',12,'" + icode(i) + "'," +
                                    std::to_string(i * 10 + lot) + ",'Item " + std::to_string(i) + "'," +
                                    std::to_string(random() % 100) + "," + std::to_string(random() % 50) +
                                    "," + std::to_string(random() % 60) + ",0)");
        }
        insertRows(dw.database(),
                   "insert into ds_mainproduct (icode,warehouse_id,name,strength,units,istatus,pcu) values ",
                   main);
        insertRows(
            dw.database(),
            "insert into ds_subproduct (icode,department_id,name,strength,units,istatus,item_min,item_max)"
            " values ",
            sub);
        insertRows(local.database(), "insert into ds_subproduct (icode,department_id,units,item_min) values ",
                   localItems);
        insertRows(
            dw.database(),
            "insert into ds_substock_summary (substock_summary_code,department_id,peroid_year,peroid_month)"
            " values ",
            summaries);
        insertRows(dw.database(),
                   "insert into ds_substock_summary_detail (substock_summary_code,department_id,icode,"
                   "ds_substockin_detail_id,name,income,qty_in,hosxp_out,qty_out) values ",
                   lines);
    }
};

Unit& unit()
{
    // Built on the first call and shared by all the benchmarks. Callers reach it before their
    // timed loop, so filling the tables is not measured.
    static Unit u;
    return u;
}

// Opens a requisition and fills it from the reorder points; the lines filled.
int fillOnce(CountingSource& dw, DataSource& local)
{
    // Session and editor are new on each call and nothing is saved, so one fill does not start
    // from the lines of another.
    SessionState session;
    session.currentLoginName = QStringLiteral("bench");
    test::ScriptedUi ui;
    DwPrListEditor editor(dw, local, session, ui);
    editor.open(kUnit, 0);
    // The warehouse is chosen by its name, which has to match the text inserted in Unit.
    editor.chooseWarehouse(QStringLiteral("คลังยา รพ."));
    return editor.fillFromReorderPoints();
}

void reorderFill(benchmark::State& state, DataSource& dw, DataSource& local)
{
    CountingSource counted(dw);
    int lines = 0;
    for (auto _ : state) {
        // Reset on each pass, so dw_calls is the count of the last fill, not a sum.
        counted.calls = 0;
        lines = fillOnce(counted, local);
    }
    state.counters["lines"] = lines;
    state.counters["dw_calls"] = counted.calls;
}

void saveRequisition(benchmark::State& state, DataSource& dw, DataSource& local)
{
    SessionState session;
    session.currentLoginName = QStringLiteral("bench");
    test::ScriptedUi ui;
    CountingSource counted(dw);
    for (auto _ : state) {
        // Opening the editor, entering 300 lines and the first save are kept off the clock.
        state.PauseTiming();
        DwPrListEditor editor(counted, local, session, ui);
        editor.open(kUnit, 0);
        editor.chooseWarehouse(QStringLiteral("คลังยา รพ."));
        for (int i = 0; i < 300; ++i) {
            editor.appendLine();
            editor.lines().setValue(u"icode", QString::fromStdString(icode(i)));
            editor.lines().setValue(u"product_name", QStringLiteral("Item %1").arg(i));
            editor.lines().setValue(u"qty_in", 10 + i);
            editor.lines().post();
        }
        // The first press. Its calls are dropped by the reset that follows, so time and count
        // cover the second press alone.
        editor.save();
        counted.calls = 0;
        state.ResumeTiming();
        if (!editor.save())
            state.SkipWithError("not saved");
    }
    state.counters["dw_calls"] = counted.calls;
}

void reorderFillLocal(benchmark::State& state)
{
    reorderFill(state, unit().dw.source(), unit().local.source());
}
void saveRequisitionLocal(benchmark::State& state)
{
    saveRequisition(state, unit().dw.source(), unit().local.source());
}

bench::SignedInDw& server()
{
    // Serves the same database that the local runs open directly, so both routes work on the same
    // rows. unit() is finished first and therefore destroyed last, which keeps the database alive
    // for as long as the server uses it.
    static bench::SignedInDw s(unit().dw.database(), {{"rows", 1000000}});
    return s;
}
void reorderFillThroughDw(benchmark::State& state)
{
    // Tested before server() is called, so nothing is started when the program is absent.
    if (!bench::SignedInDw::built())
        return state.SkipWithError("orvane-dw is not built");
    reorderFill(state, server().source, unit().local.source());
}
// Local and through orvane-dw in turn within each iteration, so that both
// see the same load of the machine: dw_over_local is their ratio.
void reorderFillDwOverLocal(benchmark::State& state)
{
    if (!bench::SignedInDw::built())
        return state.SkipWithError("orvane-dw is not built");
    // Both counters stand for the data-centre database: local reaches it directly and dw through
    // orvane-dw. The unit's own database is passed separately to each fill.
    CountingSource local(unit().dw.source());
    CountingSource dw(server().source);
    double localSeconds = 0;
    double dwSeconds = 0;
    // Both routes go through the same wrapper, so its small cost falls on each alike.
    auto timed = [](const std::function<void()>& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        localSeconds += timed([&] { fillOnce(local, unit().local.source()); });
        dwSeconds += timed([&] { fillOnce(dw, unit().local.source()); });
    }
    const double n = double(state.iterations());
    state.counters["local_ms"] = 1000 * localSeconds / n;
    state.counters["dw_ms"] = 1000 * dwSeconds / n;
    // 60 ms through orvane-dw against 40 ms directly gives 1.5.
    state.counters["dw_over_local"] = dwSeconds / localSeconds;
    // calls is not reset inside this loop, unlike in reorderFill, so the sum is divided by the
    // iterations.
    state.counters["dw_calls"] = dw.calls / n;
}
void saveRequisitionThroughDw(benchmark::State& state)
{
    if (!bench::SignedInDw::built())
        return state.SkipWithError("orvane-dw is not built");
    saveRequisition(state, server().source, unit().local.source());
}

}  // namespace

// Wall-clock time is used because much of the work is waiting for the database server, which this
// process's CPU time would not show.
BENCHMARK(reorderFillLocal)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(saveRequisitionLocal)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(reorderFillThroughDw)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(reorderFillDwOverLocal)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(saveRequisitionThroughDw)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
