// Eight workstations posting main-store receipts and issues of the same ten
// items at once for a fixed time (ORVANE_LOAD_SECONDS, default 20), straight
// to the private MariaDB and through orvane-dw: saves per second, the median
// and 99th-percentile save time, and whether orvane-admin verify-ledger finds
// the card unbroken afterwards (a break fails the benchmark). Each
// workstation is an orvane-save-worker process (tests/faults/worker).
#include "../tests/online/DwServerProcess.h"
#include "AdminProcess.h"
#include "LocalDatabase.h"
#include "TestDatabase.h"

#include <benchmark/benchmark.h>

#include <QProcess>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

using namespace orvane;

namespace {

constexpr int kWorkstations = 8;

// An unset variable or one that is not a number reads as 0, so it falls back to 20 just as a
// negative value does.
int loadSeconds()
{
    const int seconds = qEnvironmentVariableIntValue("ORVANE_LOAD_SECONDS");
    return seconds > 0 ? seconds : 20;
}

// Looks beside the running benchmark's own executable, so the working directory does not matter.
QString workerProgram()
{
    return QString::fromStdString(
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "orvane-save-worker").string());
}

struct Figures {
    std::vector<double> saveMs;
    int failed = 0;
};

// Starts every worker before waiting for the first, so that they post at the same time. The
// returned save times are sorted, which report relies on.
Figures runWorkers(const QProcessEnvironment& env)
{
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 1; i <= kWorkstations; ++i) {
        auto worker = std::make_unique<QProcess>();
        worker->setProcessEnvironment(env);
        // Workers' errors appear on this process's error output, while their standard output stays
        // piped for the figures read below.
        worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        worker->start(workerProgram(), {"load", QString::number(loadSeconds()), QString::number(i)});
        workers.push_back(std::move(worker));
    }
    Figures figures;
    for (auto& worker : workers) {
        // Allows two minutes beyond the load time for starting and finishing: 140,000 ms at the
        // default 20 seconds.
        worker->waitForFinished(loadSeconds() * 1000 + 120000);
        if (worker->exitCode() != 0)
            ++figures.failed;
        // A line "SAVE 12.5" adds 12.5; other output is ignored.
        for (const QByteArray& line : worker->readAllStandardOutput().split('\n')) {
            if (line.startsWith("SAVE "))
                figures.saveMs.push_back(line.mid(5).toDouble());
        }
    }
    std::sort(figures.saveMs.begin(), figures.saveMs.end());
    return figures;
}

void report(benchmark::State& state, const Figures& figures, const test::TestDatabase& db)
{
    // Picks from the sorted times by rounding the position down: with 200 saves, 0.99 * 199 =
    // 197.01 gives index 197. Without saves it gives 0.
    const auto at = [&](double share) {
        return figures.saveMs.empty()
                   ? 0.0
                   : figures.saveMs[std::size_t(share * double(figures.saveMs.size() - 1))];
    };
    state.counters["saves"] = double(figures.saveMs.size());
    // Divides by the planned load time, so starting and stopping the processes does not lower the
    // rate.
    state.counters["saves_per_s"] = double(figures.saveMs.size()) / loadSeconds();
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["failed_workers"] = figures.failed;
    const auto verified =
        test::AdminProcess(test::mysqlParamsOf(db)).run({"verify-ledger", "--card", "main"});
    state.counters["ledger_clean"] = verified.exitCode == 0 ? 1 : 0;
    if (verified.exitCode != 0 || figures.failed > 0)
        state.SkipWithError(("verify-ledger: " + verified.out + verified.err).toStdString().c_str());
}

void localWorkstations(benchmark::State& state)
{
    for (auto _ : state) {
        // A new database for each iteration, so the ledger check sees only this load's postings.
        test::TestDatabase db("ledgerload");
        db.applySchema();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const test::DbServer& s = db.server();
        env.insert("ORVANE_WORKER_DB", QString::fromStdString(s.host + " " + std::to_string(s.port) + " " +
                                                              s.user + " " + db.name()));
        env.insert("ORVANE_WORKER_PASSWORD", QString::fromStdString(s.password));
        // The environment is a copy of this process's, which may have the variable set; removing
        // it keeps it from reaching the workers.
        env.remove("ORVANE_WORKER_DW");
        report(state, runWorkers(env), db);
    }
}

void workstationsThroughDw(benchmark::State& state)
{
    for (auto _ : state) {
        test::TestDatabase db("ledgerload");
        db.applySchema();
        // Declared after the database, so it is destroyed before the database it serves.
        test::DwServerProcess server(db, nlohmann::json{{"sessions", 16}});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ORVANE_WORKER_DW",
                   QStringLiteral("127.0.0.1 %1 %2").arg(server.port()).arg(server.kUser));
        env.insert("ORVANE_WORKER_PASSWORD", QString::fromUtf8(test::DwServerProcess::kPassword));
        report(state, runWorkers(env), db);
    }
}

}  // namespace

// Real time, because the work is done in other processes and hardly shows in this one's CPU time.
BENCHMARK(localWorkstations)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(workstationsThroughDw)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
