// orvane-dw against the private MariaDB, on loopback: one-row round trip
// (median and 99th percentile) against the same query through LocalSource, a
// 100,000-row result through the server against the same query through
// LocalSource, and requests per second with 32 concurrent clients.
#include "../tests/online/DwServerProcess.h"
#include "TestDatabase.h"
#include "core/db/MysqlSession.h"
#include "core/source/LocalSource.h"
#include "online/DwSource.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace orvane;

namespace {

constexpr char kBigQuery[] = "select * from bench_rows";
constexpr char kOneRowQuery[] = "select id, name from bench_rows where id=?";

struct Fixture {
    test::TestDatabase db{"dwbench"};
    std::unique_ptr<test::DwServerProcess> server;

    Fixture()
    {
        db.runSql(
            "create table bench_rows (id int primary key, icode varchar(7), name varchar(100), qty int, "
            "price double, cost decimal(12,2), received date, stamp datetime, lot varchar(20), note text, "
            "flag char(1), big bigint) engine=InnoDB default charset=tis620;"
            "insert into bench_rows select seq, lpad(seq mod 5000, 7, '1'), concat('พาราเซตามอล 500 มก. ', "
            "seq), "
            "seq mod 97, seq / 7, seq / 3, date '2024-01-01' + interval (seq mod 365) day, "
            "timestamp '2024-01-01 08:00:00' + interval seq second, concat('LOT', seq mod 100), "
            "'หมายเหตุ', 'Y', seq * 1000 from seq_1_to_100000;");
        server = std::make_unique<test::DwServerProcess>(db, nlohmann::json{{"sessions", 40}});
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// A session of the fixture's database on the local server, as a workstation
// without the data centre has it.
std::unique_ptr<MysqlSession> localSession()
{
    const auto& server = fixture().db.server();
    auto session = std::make_unique<MysqlSession>();
    session->open(MysqlParams{QString::fromStdString(server.host), server.port,
                              QString::fromStdString(server.user), QString::fromStdString(server.password),
                              QString::fromStdString(fixture().db.name())});
    return session;
}

struct Percentiles {
    double median;
    double p99;
};

Percentiles percentiles(std::vector<double> micros)
{
    std::sort(micros.begin(), micros.end());
    return {micros[micros.size() / 2], micros[std::min(micros.size() - 1, micros.size() * 99 / 100)]};
}

// The same one-row query through orvane-dw and through LocalSource in turn
// within each iteration, so that both see the same load of the machine. The
// argument is the wire version.
void oneRowRoundTrip(benchmark::State& state)
{
    DwEndpoint endpoint = fixture().server->endpoint();
    endpoint.wireVersion = int(state.range(0));
    DwSource dw(endpoint);
    dw.connect();
    const auto session = localSession();
    LocalSource local(*session);
    std::vector<double> dwMicros;
    std::vector<double> localMicros;
    auto time = [](DataSource& source, std::vector<double>& micros) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(source.getDataSet(kOneRowQuery, {qint64(42)}));
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    };
    for (auto _ : state) {
        time(local, localMicros);
        time(dw, dwMicros);
    }
    const Percentiles viaDw = percentiles(dwMicros);
    const Percentiles viaLocal = percentiles(localMicros);
    state.counters["median_us"] = viaDw.median;
    state.counters["p99_us"] = viaDw.p99;
    state.counters["local_median_us"] = viaLocal.median;
    state.counters["local_p99_us"] = viaLocal.p99;
    state.counters["p50_dw_over_local"] = viaDw.median / viaLocal.median;
    state.counters["p99_dw_over_local"] = viaDw.p99 / viaLocal.p99;
}
BENCHMARK(oneRowRoundTrip)->Arg(2)->Arg(3)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void rows100kThroughDw(benchmark::State& state)
{
    DwSource dw(fixture().server->endpoint());
    dw.connect();
    for (auto _ : state)
        benchmark::DoNotOptimize(dw.getDataSet(kBigQuery).rowCount());
    state.counters["rows"] = 100000;
}
BENCHMARK(rows100kThroughDw)->Iterations(5)->Unit(benchmark::kMillisecond);

void rows100kLocal(benchmark::State& state)
{
    const auto session = localSession();
    LocalSource local(*session);
    for (auto _ : state)
        benchmark::DoNotOptimize(local.getDataSet(kBigQuery).rowCount());
    state.counters["rows"] = 100000;
}
BENCHMARK(rows100kLocal)->Iterations(5)->Unit(benchmark::kMillisecond);

// `query` through orvane-dw and through LocalSource in turn within each
// iteration, so that both see the same load of the machine: dw_over_local is
// their ratio.
void dwOverLocal(benchmark::State& state, const DwEndpoint& endpoint, const char* query)
{
    DwSource dw(endpoint);
    dw.connect();
    const auto session = localSession();
    LocalSource local(*session);
    auto seconds = [query](DataSource& source) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(source.getDataSet(query).rowCount());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double localSeconds = 0;
    double dwSeconds = 0;
    for (auto _ : state) {
        localSeconds += seconds(local);
        dwSeconds += seconds(dw);
    }
    const double n = double(state.iterations());
    state.counters["local_ms"] = 1000 * localSeconds / n;
    state.counters["dw_ms"] = 1000 * dwSeconds / n;
    state.counters["dw_over_local"] = dwSeconds / localSeconds;
}

// The argument is the wire version (1: record packets, 2: stored rows, 3:
// stored rows streamed while read).
void rows100kDwOverLocal(benchmark::State& state)
{
    DwEndpoint endpoint = fixture().server->endpoint();
    endpoint.wireVersion = int(state.range(0));
    dwOverLocal(state, endpoint, kBigQuery);
}
BENCHMARK(rows100kDwOverLocal)->Arg(1)->Arg(2)->Arg(3)->Iterations(5)->Unit(benchmark::kMillisecond);

// A window's list: 1,500 rows, where the round trip's fixed costs weigh
// more than in the 100,000-row read.
void rows1500DwOverLocal(benchmark::State& state)
{
    dwOverLocal(state, fixture().server->endpoint(), "select * from bench_rows where id <= 1500");
}
BENCHMARK(rows1500DwOverLocal)->Iterations(300)->Unit(benchmark::kMillisecond);

void requestsWith32Clients(benchmark::State& state)
{
    constexpr int kClients = 32;
    for (auto _ : state) {
        std::atomic<long> requests{0};
        std::atomic<int> ready{0};
        std::atomic<bool> go{false};
        std::atomic<bool> stop{false};
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c] {
                DwSource dw(fixture().server->endpoint());
                dw.connect();
                ++ready;
                while (!go)
                    std::this_thread::yield();
                while (!stop) {
                    dw.getDataSet(kOneRowQuery, {qint64(c * 100 + 1)});
                    ++requests;
                }
            });
        }
        while (ready < kClients)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto start = std::chrono::steady_clock::now();
        go = true;
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const long counted = requests.load();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        stop = true;
        for (auto& client : clients)
            client.join();
        state.counters["requests_per_s"] = double(counted) / seconds;
    }
}
BENCHMARK(requestsWith32Clients)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
