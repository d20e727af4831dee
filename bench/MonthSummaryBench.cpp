// The online month summary of a busy unit: 2,000 items, about 10,000 lots
// (brought forward and received) and about 500,000 HIS dispensing rows in the
// month. Measured: the whole month computed and saved through a real
// orvane-dw (the set-based computation, as the summary window and
// orvane-admin run it), the computation alone, and the step-by-step
// reference. Counted: calls of the data-centre source (each one round trip to
// orvane-dw) and of the unit's own database.
#include "../tests/online/GeneratedMonth.h"
#include "CountingSource.h"
#include "LocalDatabase.h"
#include "SignedInDw.h"
#include "online/DwSummaryCheckPointEditor.h"
#include "online/MonthSummaryReference.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <map>

using namespace orvane;
using orvane::bench::CountingSource;

namespace {

struct Unit {
    test::LocalDatabase dw;
    test::LocalDatabase local{true};
    Unit()
    {
        test::GeneratedMonth month;
        month.items = 2000;
        month.lotsPerItem = 5;
        month.dispensingRows = 552000;  // about 500,000 of them in the month
        month.write(dw.database(), local.database());
    }
};

Unit& unit()
{
    static Unit u;
    return u;
}

bench::SignedInDw& server()
{
    static bench::SignedInDw s(unit().dw.database());
    return s;
}

MonthSummaryRequest february()
{
    MonthSummaryRequest r;
    r.departmentId = test::GeneratedMonth::kUnit;
    r.year = 2567;
    r.month = 2;
    return r;
}

// The seconds each step took, by its status text.
class StepTimes : public SummaryProgress {
public:
    std::map<QString, double> seconds;
    void status(const QString& text) override
    {
        lap();
        current_ = text;
    }
    void lap()
    {
        if (!current_.isEmpty())
            seconds[current_] += double(timer_.nsecsElapsed()) / 1e9;
        timer_.restart();
    }

private:
    QString current_;
    QElapsedTimer timer_;
};

void report(benchmark::State& state, const CountingSource& dw, const CountingSource& local, std::size_t lines)
{
    state.counters["lines"] = double(lines);
    state.counters["dw_round_trips"] = dw.calls;
    state.counters["local_calls"] = local.calls;
}

// The whole month as the window saves it: open (the month's lock), compute, save.
void wholeMonthThroughDw(benchmark::State& state)
{
    if (!bench::SignedInDw::built())
        return state.SkipWithError("orvane-dw is not built");
    CountingSource dw(server().source);
    CountingSource local(unit().local.source());
    SummaryProgress quiet;
    std::size_t lines = 0;
    for (auto _ : state) {
        dw.calls = local.calls = 0;
        DwSummaryCheckPointEditor editor(dw, local, quiet, false);
        editor.open(february());
        editor.recalculateAndSave(QStringLiteral("bench"));
        lines = editor.summary().lines().size();
    }
    report(state, dw, local, lines);
}

void computeOnlyThroughDw(benchmark::State& state)
{
    if (!bench::SignedInDw::built())
        return state.SkipWithError("orvane-dw is not built");
    CountingSource dw(server().source);
    CountingSource local(unit().local.source());
    StepTimes steps;
    std::size_t lines = 0;
    for (auto _ : state) {
        dw.calls = local.calls = 0;
        MonthSummary summary(dw, local, february(), steps);
        summary.start();
        summary.recalculate();
        steps.status({});
        lines = summary.lines().size();
    }
    report(state, dw, local, lines);
    for (const auto& [step, seconds] : steps.seconds)
        state.counters[step.toStdString()] = seconds / double(state.iterations());
}

void stepByStepThroughDw(benchmark::State& state)
{
    if (!bench::SignedInDw::built())
        return state.SkipWithError("orvane-dw is not built");
    CountingSource dw(server().source);
    CountingSource local(unit().local.source());
    std::size_t lines = 0;
    for (auto _ : state) {
        dw.calls = local.calls = 0;
        lines = computeMonthSummaryStepByStep(dw, local, february()).size();
    }
    report(state, dw, local, lines);
}

}  // namespace

BENCHMARK(wholeMonthThroughDw)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(computeOnlyThroughDw)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(stepByStepThroughDw)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
