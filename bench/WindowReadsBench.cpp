// The heaviest read of each list window over the demo data at two scales
// (demo-data --scale 3: a large unit's 1,526 items; --scale 10: a hospital
// store's 5,026 items, 24 months of receipts, issues and closed summaries):
// the main store's product list and lot picker, the local sub-stock's product
// list (with "คำนวน StockCard ทั้งหมด") and lot picker, the online product
// lists, the online lot picker and the summary browser. A window with an
// online variant runs on the local database and through a real orvane-dw in
// turn within each iteration (dw_over_local is their ratio). Counted: calls
// of the data source, each one round trip to orvane-dw online.
#include "CountingSource.h"
#include "DemoScale.h"
#include "ScriptedUi.h"
#include "core/util/SessionState.h"
#include "core/util/ThaiCalendar.h"
#include "online/DwProductMainSelect.h"
#include "online/DwProductSubStockConfig.h"
#include "online/DwSelectProductInSubStock.h"
#include "online/DwSummaryCheckPoint.h"
#include "stock/ProductList.h"
#include "stock/ProductSubSelect.h"
#include "stock/SelectProductInStock.h"
#include "substock/LocalSubStock.h"
#include "substock/ProductSubList.h"
#include "substock/SelectProductInSubStock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

using namespace orvane;
using orvane::bench::CountingSource;
using orvane::bench::DemoScale;

namespace {

constexpr qint64 kMainStore = 1;
constexpr qint64 kUnit = 11;  // the demo's first unit: its months are closed
// Part of every item's display name ("name , strength units [icode]"): a
// search that keeps every row.
const QString kEveryItem = QStringLiteral(",");

// One opening of a window; the rows it shows. `dw` is the hospital's
// database (local or through orvane-dw), `his` the unit's own.
using Read = std::function<int(DataSource& dw, DataSource& his)>;

double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void report(benchmark::State& state, DemoScale& demo, int rows, int calls, double localSeconds)
{
    const double n = double(state.iterations());
    state.counters["rows"] = rows;
    state.counters["calls"] = calls;
    state.counters["local_ms"] = 1000 * localSeconds / n;
    state.counters["fill_s"] = demo.fillSeconds();
}

// A window of the hospital's own database (no online variant).
void localOnly(benchmark::State& state, const Read& read)
{
    DemoScale& demo = DemoScale::at(int(state.range(0)));
    CountingSource counted(demo.hospital());
    int rows = 0;
    double seconds = 0;
    for (auto _ : state) {
        counted.calls = 0;
        seconds += secondsOf([&] { rows = read(counted, demo.unit()); });
    }
    report(state, demo, rows, counted.calls, seconds);
}

// A window with an online variant: on the local database, then through
// orvane-dw, in each iteration.
void localAndDw(benchmark::State& state, const Read& read)
{
    DemoScale& demo = DemoScale::at(int(state.range(0)));
    if (!bench::SignedInDw::built())
        return state.SkipWithError("orvane-dw is not built");
    CountingSource local(demo.hospital());
    CountingSource dw(demo.dw());
    int rows = 0;
    int dwRows = 0;
    double localSeconds = 0;
    double dwSeconds = 0;
    for (auto _ : state) {
        local.calls = dw.calls = 0;
        localSeconds += secondsOf([&] { rows = read(local, demo.unit()); });
        dwSeconds += secondsOf([&] { dwRows = read(dw, demo.unit()); });
    }
    if (rows != dwRows)
        state.SkipWithError("orvane-dw showed other rows");
    report(state, demo, rows, local.calls, localSeconds);
    const double n = double(state.iterations());
    state.counters["dw_ms"] = 1000 * dwSeconds / n;
    state.counters["dw_over_local"] = dwSeconds / localSeconds;
    state.counters["dw_calls"] = dw.calls;
}

SessionState unitSession()
{
    SessionState session;
    session.currentLoginName = QStringLiteral("bench");
    session.dwDepartmentId = kUnit;
    return session;
}

// The month before this one: the latest the demo closed.
QDate lastMonth()
{
    return QDate::currentDate().addMonths(-1);
}

void mainStoreProductList(benchmark::State& state)
{
    localOnly(state, [](DataSource& db, DataSource&) {
        ProductList list(db);
        list.readStores();
        list.supplierNames();
        ProductList::Filter filter;
        filter.store = kMainStore;
        const RecordSet& items = list.show(filter);
        const QString first = items.valueAt(0, 0).toString();
        list.selectItem(first, kMainStore);
        list.facts(first);
        return items.rowCount();
    });
}

void mainStoreLotPicker(benchmark::State& state)
{
    localOnly(state, [](DataSource& db, DataSource&) {
        return SelectProductInStock(db).search(kMainStore, {}, false, false).rowCount();
    });
}

// The opening (list, first item's card and figures) and "คำนวน StockCard
// ทั้งหมด" for the latest closed month.
void subStockProductList(benchmark::State& state)
{
    localOnly(state, [](DataSource& db, DataSource&) {
        test::ScriptedUi ui;
        ProductSubList list(db, ui);
        list.setMonth(buddhistYear(lastMonth().year()), lastMonth().month());
        const RecordSet& items = list.show({});
        list.showCard(items.valueAt(0, 0).toString());
        list.recompute(0);
        list.recomputeAll();
        return items.rowCount();
    });
}

void subStockLotPicker(benchmark::State& state)
{
    localOnly(state, [](DataSource& db, DataSource&) {
        return SelectProductInSubStock(db).search(localsubstock::kDepartmentId, {}).rowCount();
    });
}

// DWProductSubStockConfigForm's opening: the unit's item list and code lists.
void onlineProductConfig(benchmark::State& state)
{
    localAndDw(state, [](DataSource& dw, DataSource&) {
        const SessionState session = unitSession();
        test::ScriptedUi ui;
        DwProductSubStockConfig config(dw, session, ui);
        config.open();
        return config.items().rowCount();
    });
}

// DwProductSubSelectForm: every item of the unit.
void onlineProductSubSelect(benchmark::State& state)
{
    localAndDw(state, [](DataSource& dw, DataSource&) {
        ProductSubSelect::Filter filter;
        filter.departmentId = kUnit;
        filter.allProducts = true;
        return ProductSubSelect(dw).search(kEveryItem, filter).rowCount();
    });
}

// DwProductMainSelectForm: every item of the main store.
void onlineProductMainSelect(benchmark::State& state)
{
    localAndDw(state, [](DataSource& dw, DataSource&) {
        DwProductMainSelect::Options options;
        options.warehouseId = kMainStore;
        options.allProducts = true;
        options.pcuOnly = false;
        return DwProductMainSelect(dw).search(kEveryItem, options).rowCount();
    });
}

void onlineLotPicker(benchmark::State& state)
{
    localAndDw(state, [](DataSource& dw, DataSource&) {
        return DwSelectProductInSubStock(dw).search(kUnit, {}, false).rowCount();
    });
}

// DwSummaryCheckPointForm: its opening, the fiscal year's months and the
// lines of the latest closed month.
void onlineSummaryBrowser(benchmark::State& state)
{
    localAndDw(state, [](DataSource& dw, DataSource& his) {
        const SessionState session = unitSession();
        test::ScriptedUi ui;
        DwSummaryCheckPoint browser(dw, his, session, ui, true);
        browser.open();
        const QDate month = lastMonth();
        RecordSet& months = browser.showMonths(fiscalYear(buddhistYear(month.year()), month.month()));
        const QString code = summaryCode(buddhistYear(month.year()), month.month());
        for (int r = 0; r < months.rowCount(); ++r)
            if (browser.codeOf(r) == code)
                browser.showLines(r);
        return browser.perLot().rowCount();
    });
}

void scales(benchmark::internal::Benchmark* b)
{
    b->ArgName("scale")->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
}

// Reads of a few milliseconds: three iterations would measure the machine's
// noise more than the read.
void scalesOfShortReads(benchmark::internal::Benchmark* b)
{
    scales(b);
    b->Iterations(30);
}

}  // namespace

BENCHMARK(mainStoreProductList)->Apply(scales);
BENCHMARK(mainStoreLotPicker)->Apply(scales);
BENCHMARK(subStockProductList)->Apply(scales);
BENCHMARK(subStockLotPicker)->Apply(scales);
BENCHMARK(onlineProductConfig)->Apply(scalesOfShortReads);
BENCHMARK(onlineProductSubSelect)->Apply(scalesOfShortReads);
BENCHMARK(onlineProductMainSelect)->Apply(scalesOfShortReads);
BENCHMARK(onlineLotPicker)->Apply(scales);
BENCHMARK(onlineSummaryBrowser)->Apply(scales);
