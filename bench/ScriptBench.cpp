// The interpreter against python3 on the same two programs (bench/script/
// holds both forms; bench/script/compare.sh runs them side by side).
#include "core/script/Interpreter.h"
#include "core/script/ScriptHost.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

// The folder is compiled in. An unreadable program ends the whole run through qFatal, as there
// would be nothing to time.
QString program(const char* name)
{
    QFile file(QStringLiteral(ORVANE_BENCH_DIR "/script/%1.pas").arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", name);
    return QString::fromUtf8(file.readAll());
}

class Output : public orvane::script::ScriptHost {
public:
    // Each line replaces the one before, so after a run this is the program's final line.
    QString last;
    void writeLine(const QString& text) override { last = text; }
};

// Loads once and times only the runs. The result is checked after the loop, so the comparison
// costs no measured time and covers the last run.
void runProgram(benchmark::State& state, const char* name, const char* expected)
{
    Output output;
    orvane::script::Interpreter interpreter(nullptr, &output);
    interpreter.load(program(name));
    for (auto _ : state)
        interpreter.run();
    if (output.last != QLatin1String(expected))
        state.SkipWithError("wrong result");
}

void recursiveFib25(benchmark::State& state)
{
    // 75025 is the 25th Fibonacci number.
    runProgram(state, "fib", "75025");
}
BENCHMARK(recursiveFib25)->Unit(benchmark::kMillisecond);

void stringBuilding100k(benchmark::State& state)
{
    runProgram(state, "strbuild", "100000");
}
BENCHMARK(stringBuilding100k)->Unit(benchmark::kMillisecond);

void loadFibProgram(benchmark::State& state)
{
    // The file is read before the loop, so only the interpreter's load is timed.
    const QString text = program("fib");
    orvane::script::Interpreter interpreter;
    for (auto _ : state)
        interpreter.load(text);
}
BENCHMARK(loadFibProgram)->Unit(benchmark::kMicrosecond);

}  // namespace
