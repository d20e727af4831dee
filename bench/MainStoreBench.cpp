// The main store on a large card: opening the product list with balances
// for a store of 5,000 items and 200,000 card lines (and the first item's
// card, lots and facts), and saving a 200-line receipt. Counted per save:
// calls of the data source and the statements the server received on the
// save's connection (Questions; the counters' own connection is apart).
#include "CountingSource.h"
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "core/util/SessionState.h"
#include "stock/ItemDisplayName.h"
#include "stock/ProductList.h"
#include "stock/StockInEditor.h"

#include <benchmark/benchmark.h>

using namespace orvane;
using orvane::bench::CountingSource;

namespace {

// The SQL in LargeStore also spells this number out in its "mod 5000" and "div 5000" terms, so a
// change here has to be made there too.
constexpr int kItems = 5000;
// Has to be a multiple of 50, the lines per receipt, and at most 1,000,000, the count of numbers
// the digits join can give. 200,000 lines make 4,000 receipts and 40 lots per item.
constexpr int kCardLines = 200000;
constexpr int kReceiptLines = 200;

// 5,000 items, each with 40 receipt lines (lots) and their "IN" card lines
// in store 1, built in the server from a table of digits.
struct LargeStore {
    test::LocalDatabase db{true};

    LargeStore()
    {
        // Joining six copies of the ten digits gives each n from 0 to 999,999 once; the "where n<"
        // that follows each use cuts it to the rows wanted.
        const std::string numbers =
            "(select a.d+10*b.d+100*c.d+1000*e.d+10000*f.d+100000*g.d as n from digits a, digits b, digits c,"
            " digits e, digits f, digits g)";
        // Detail and card rows are built from the same n, so they agree without a lookup. For n =
        // 5000: item 1000000, lot L5000, receipt 5000 div 50 + 1 = 101, card income (5000 div
        // 5000)*10 = 10 and balance 20, which continues from the 10 that n = 0 left. The serial
        // rows hold the highest ids used, 200,000 and 4,000.
        db.database().runSql(
            "create temporary table digits (d int);"
            "insert into digits values (0),(1),(2),(3),(4),(5),(6),(7),(8),(9);"
            "insert into stock_warehouse values (1,'คลังยาใหญ่');"
            "insert into stock_supplier (supplier_id,supplier_name) values (1,'องค์การเภสัชกรรม');"
            "insert into s_drugitems (icode,name,strength,units,istatus,cost) select 1000000+n, concat('Item "
            "',n),"
            " '10 mg','tab','Y',0.5 from " +
            numbers + " x where n<" + std::to_string(kItems) +
            ";"
            "insert into ds_stockin (ds_stockin_id,ds_stockin_date,warehouse_id,ds_vender_id,in_type) select "
            "n+1,"
            " '2025-01-01' + interval (n div 100) day,1,1,'NORMAL' from " +
            numbers + " x where n<" + std::to_string(kCardLines / 50) +
            ";"
            "insert into ds_stockin_detail "
            "(ds_stockin_detail_id,ds_stockin_id,icode,qty_in,qty_free,in_price,"
            "expire_date,lot_no) select n+1,n div 50+1,1000000+n mod "
            "5000,10,0,0.5,'2028-01-31',concat('L',n) from " +
            numbers + " x where n<" + std::to_string(kCardLines) +
            ";"
            "insert into ds_stockcard "
            "(ds_stockcard_id,warehouse_id,icode,inv_datetime,inv_type,ds_stockin_detail_id,"
            "lot_no,income,qty_in,qty_free,qty_out,balance,income_bylot,balance_bylot) select n+1,1,"
            "1000000+n mod 5000,'2025-01-01' + interval (n div 100) day,'IN',n+1,concat('L',n),"
            "(n div 5000)*10,10,0,0,(n div 5000)*10+10,0,10 from " +
            numbers + " x where n<" + std::to_string(kCardLines) +
            ";"
            "insert into serial (name,serial_no) values ('ds_stockcard_id'," +
            std::to_string(kCardLines) + "),('ds_stockin_detail_id'," + std::to_string(kCardLines) +
            "),('ds_stockin_id'," + std::to_string(kCardLines / 50) + ");");
    }

    // The status row is (name, value), so column 1 is the number. It is a session counter and must
    // be read on the connection that saves; the query adds one to it.
    qint64 questions()
    {
        return db.source().getDataSet("show session status like 'Questions'").value(1).toLongLong();
    }
};

LargeStore& store()
{
    // Built on the first call, which both benchmarks make before their timed loop, and then shared
    // by them.
    static LargeStore s;
    return s;
}

void BM_ProductListOpen(benchmark::State& state)
{
    LargeStore& s = store();
    ProductList list(s.db.source());
    for (auto _ : state) {
        ProductList::Filter filter;
        filter.store = 1;
        list.readStores();
        const int rows = list.show(filter).rowCount();
        list.selectItem(QStringLiteral("1000000"), 1);
        benchmark::DoNotOptimize(list.facts(QStringLiteral("1000000")));
        // A time for a partly filled list would mean nothing, so the run is marked as failed
        // instead.
        if (rows != kItems)
            state.SkipWithError("the list does not hold every item");
    }
    state.counters["items"] = kItems;
    state.counters["card_lines"] = kCardLines;
}
BENCHMARK(BM_ProductListOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReceiptSave200Lines(benchmark::State& state)
{
    LargeStore& s = store();
    SessionState session;
    session.currentLoginName = QStringLiteral("pharm");
    test::ScriptedUi ui;
    CountingSource counting(s.db.source());
    int round = 0;
    double calls = 0;
    double statements = 0;
    for (auto _ : state) {
        // Filling the editor stays outside the clock; only save() is timed.
        state.PauseTiming();
        StockInEditor editor(counting, session, ui);
        editor.open(0, StockInEditor::kNormal);
        editor.setHeader(u"warehouse_id", 1);
        editor.setVat(7);
        for (int i = 0; i < kReceiptLines; ++i) {
            editor.appendLine();
            RecordSet& lines = editor.lines();
            lines.edit();
            // Steps of 7 reach 1000000 + 199*7 = 1001393, so the 200 lines name different items
            // that all exist in the store.
            const QString icode = QString::number(1000000 + i * 7);
            lines.setValue(u"icode", icode);
            lines.setValue(u"qty_in", 100);
            lines.setValue(u"qty_free", i % 5 == 0 ? 10 : 0);
            lines.setValue(u"sum_price", 50.0);
            // The round number keeps lot numbers apart between iterations, such as B0-17 and
            // B1-17.
            lines.setValue(u"lot_no", QStringLiteral("B%1-%2").arg(round).arg(i));
            lines.post();
        }
        ++round;
        // Reset only now, so that calls made while opening and filling the editor are left out.
        counting.calls = 0;
        // Goes through the store's own source, past the counting one, so it does not add to calls.
        const qint64 before = s.questions();
        state.ResumeTiming();
        if (!editor.save())
            state.SkipWithError("the save was refused");
        state.PauseTiming();
        calls += counting.calls;
        // With 1000 before and 300 statements in the save, the second reading is 1301, and 1301 -
        // 1000 - 1 = 300.
        statements += double(s.questions() - before - 1);  // less the status query itself
        // The clock has to be running again when the iteration ends, since the next one begins by
        // pausing it.
        state.ResumeTiming();
    }
    // calls is a sum over the iterations; kAvgIterations divides it by their number.
    state.counters["source_calls_per_save"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
    state.counters["statements_per_save"] =
        benchmark::Counter(statements, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReceiptSave200Lines)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
