// The local sub-stock's month summary for a busy hospital sub-stock: 2,000
// items, 10,000 receipt lines (lots) in the month over a previous month's
// balances, and 500,000 HIS dispensing rows in the month (plus some just
// outside it). Measured: the set-based computation (as the editor, the
// list's "ReCal" and orvane-admin summary local run it), the same with its
// save, and the computation one item at a time. Counted: the database calls
// of each, and whether both computations give the same lines.
#include "CountingSource.h"
#include "LocalDatabase.h"
#include "demodata/BulkInsert.h"
#include "substock/SubStockMonthSummary.h"
#include "substock/SummaryCheckPointEditor.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace orvane;
using orvane::bench::CountingSource;

namespace {

constexpr int kItems = 2000;
constexpr int kLots = 10000;
constexpr int kDispensing = 500000;
constexpr int kYear = 2567;  // March 2567 (2024)
constexpr int kMonth = 3;

QString icodeOf(int i)
{
    return QStringLiteral("L%1").arg(i, 5, 10, QLatin1Char('0'));
}

struct SubStock {
    test::LocalDatabase db{true};
    SubStock()
    {
        DataSource& s = db.source();
        std::mt19937 random(20);
        const auto pick = [&](int from, int to) {
            return std::uniform_int_distribution<int>(from, to)(random);
        };
        s.getDataSet(
            "insert into ds_substock_summary (substock_summary_code, department_id, peroid_year, "
            "peroid_month, date_summary, `lock`) values ('25670229', 1, '2567', '02', '2024-02-29', 'Y')");
        {
            demo::BulkInsert items(s, "ds_subproduct", {"icode", "department_id", "name", "istatus"});
            demo::BulkInsert previous(s, "ds_substock_summary_detail",
                                      {"substock_summary_code", "department_id", "icode", "name", "balance"});
            for (int i = 1; i <= kItems; ++i) {
                items.add({icodeOf(i), 1, QStringLiteral("ยาทดสอบ %1").arg(i), "Y"});
                if (i % 4 != 0)  // a quarter of the items start the month with nothing
                    previous.add({"25670229", 1, icodeOf(i), icodeOf(i), pick(-5, 400)});
            }
        }
        {
            demo::BulkInsert receipts(s, "ds_substockin",
                                      {"ds_substockin_id", "ds_substockin_date", "department_id"});
            for (int day = 0; day <= 32; ++day)  // 0: the last of February, 32: the first of April
                receipts.add(
                    {day + 1, QDateTime(QDate(2024, 2, 29).addDays(day), QTime(9 + day % 8, 30)), 1});
        }
        {
            demo::BulkInsert lines(s, "ds_substockin_detail",
                                   {"ds_substockin_detail_id", "ds_substockin_id", "icode", "qty_in",
                                    "qty_free", "in_price", "lot_no"});
            for (int l = 1; l <= kLots; ++l)
                lines.add({l, pick(1, 33), icodeOf(pick(1, kItems)), pick(10, 500), pick(0, 3) == 0 ? 10 : 0,
                           pick(1, 400) / 4.0, QStringLiteral("LOT%1").arg(l)});
        }
        {
            demo::BulkInsert rows(
                s, "opitemrece", {"hos_guid", "hn", "icode", "qty", "vstdate", "vsttime", "rxdate", "rxtime"},
                2000);
            for (int r = 0; r < kDispensing + kDispensing / 20; ++r) {
                const QDate day = QDate(2024, 2, 28).addDays(pick(0, 34));  // some in February and April
                const QTime time(pick(7, 19), pick(0, 59));
                const bool rx = pick(0, 4) != 0;
                rows.add({QStringLiteral("b%1").arg(r), "000000001", icodeOf(pick(1, kItems)), pick(1, 30),
                          day, time, rx ? QVariant(day) : QVariant(), rx ? QVariant(time) : QVariant()});
            }
        }
    }
};

SubStock& subStock()
{
    static SubStock s;
    return s;
}

void setBased(benchmark::State& state)
{
    CountingSource source(subStock().db.source());
    std::size_t lines = 0;
    for (auto _ : state) {
        source.calls = 0;
        SubStockMonthSummary summary(source, kYear, kMonth);
        summary.load();
        summary.recalculate();
        lines = summary.lines().size();
    }
    state.counters["lines"] = double(lines);
    state.counters["db_calls"] = source.calls;
}

void setBasedWithSave(benchmark::State& state)
{
    CountingSource source(subStock().db.source());
    for (auto _ : state) {
        source.calls = 0;
        SummaryCheckPointEditor editor(source, true);
        editor.open(kYear, kMonth);
        editor.recalculateAndSave(QStringLiteral("bench"));
    }
    state.counters["db_calls"] = source.calls;
}

void itemByItem(benchmark::State& state)
{
    CountingSource source(subStock().db.source());
    SubStockMonthSummary reference(subStock().db.source(), kYear, kMonth);
    reference.load();
    reference.recalculate();
    bool identical = false;
    for (auto _ : state) {
        source.calls = 0;
        SubStockMonthSummary summary(source, kYear, kMonth);
        summary.load();
        recalculateItemByItem(source, kYear, kMonth, summary.lines());
        identical = summary.lines() == reference.lines();
    }
    state.counters["db_calls"] = source.calls;
    state.counters["identical"] = identical ? 1 : 0;
}

}  // namespace

BENCHMARK(setBased)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(setBasedWithSave)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(itemByItem)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
