// GetDataSet of 100,000 rows x 12 mixed columns (Thai text included) against
// the mariadb command-line client writing the same query to /dev/null, on the
// private server (scripts/dev-db start; eval "$(scripts/dev-db env)"), and
// UpdateDelta of 10,000 inserted rows: outside a transaction (a statement per
// row), and inside one beside the mariadb client loading the same rows from
// a dump of multi-row inserts. The database is made for the run and dropped
// after it.
#include "core/data/RecordSet.h"
#include "core/db/MysqlSession.h"
#include "core/source/LocalSource.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

using namespace orvane;

namespace {

constexpr int kRows = 100000;
// Must not exceed kRows: the rows are picked by id<=kInsertedRows, and the rates assume that many
// were found.
constexpr int kInsertedRows = 10000;
const QString kQuery = QStringLiteral("select * from bench_rows");

// A variable that is set but empty counts as unset and gives the fallback.
std::string env(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

// An empty database name connects without choosing one, which is needed before the bench database
// exists. A port that is not a number makes std::stoul throw.
MysqlParams serverParams(const QString& database)
{
    return {QString::fromStdString(env("ORVANE_DB_HOST", "127.0.0.1")),
            unsigned(std::stoul(env("ORVANE_DB_PORT", "33306"))),
            QString::fromStdString(env("ORVANE_DB_USER", "orvane")),
            QString::fromStdString(env("ORVANE_DB_PASSWORD", "orvane-dev")), database};
}

// The mariadb client's options for the bench database (password in MYSQL_PWD).
std::string clientOptions(const MysqlParams& p)
{
    // Set in this process's own environment, which the shells started by std::system inherit. This
    // keeps the password off the command line, and means this function has to run before the
    // command it builds options for.
    setenv("MYSQL_PWD", p.password.toStdString().c_str(), 1);
    // The trailing space lets callers append the next option or the database name directly.
    return "--no-defaults --default-character-set=tis620 -h " + p.host.toStdString() + " -P " +
           std::to_string(p.port) + " -u " + p.user.toStdString() + " ";
}

// The bench database with its rows, made once for the run.
class BenchData {
public:
    // The process id in the name keeps runs going on at the same time out of each other's
    // database. A first session creates the database, because session_ can only open it once it
    // exists.
    BenchData() : name_(QStringLiteral("bench_getdataset_%1").arg(getpid()))
    {
        MysqlSession admin;
        admin.open(serverParams({}));
        admin.execute(
            QStringLiteral("create database `%1` character set tis620 collate tis620_thai_ci").arg(name_));
        session_.open(serverParams(name_));
        // No charset is named here, so the text columns take the database's tis620.
        session_.execute(QStringLiteral(
            "create table bench_rows (id int primary key, icode varchar(7), name varchar(100), units "
            "varchar(30), "
            "qty int, unitprice decimal(12,2), cost double, lotno varchar(20), expire_date date, "
            "update_datetime datetime, note text, active tinyint) engine=InnoDB"));
        // seq_1_to_100000 is a virtual table of MariaDB's Sequence engine, so one statement fills
        // the table and each run gets the same rows. The values bind in order: name start, name
        // end, the unit for ids not divisible by 3, the unit for the others, note start. Row 10,
        // for example, gets icode 1111110, the first unit, unitprice 0.10, lot LOT10 and a null
        // note, since 10 mod 10 is 0.
        session_.execute(
            QStringLiteral("insert into bench_rows select seq, lpad(seq mod 9000000, 7, '1'), "
                           "concat(?, seq mod 977, ' ', ?), if(seq mod 3, ?, ?), seq mod 5000, "
                           "(seq mod 100000) / 100, seq / 7, concat('LOT', seq mod 1000), "
                           "date('2024-01-01') + interval (seq mod 900) day, "
                           "timestamp('2024-01-01 08:00:00') + interval seq second, "
                           "if(seq mod 10 = 0, null, concat(?, seq)), seq mod 2 from seq_1_to_%1")
                .arg(kRows),
            {QString::fromUtf8("พาราเซตามอล 500 มก. ยาเม็ด "), QString::fromUtf8("(ยาสามัญประจำบ้าน)"),
             QString::fromUtf8("เม็ด"), QString::fromUtf8("ขวด"),
             QString::fromUtf8("รับจากคลังยาโรงพยาบาล เลขที่ ")});
        session_.execute(QStringLiteral("create table bench_insert like bench_rows"));
        // The size of all values as text, in bytes, as the yardstick for the record set's memory.
        // Only note can be null, in every tenth row; without ifnull such a row's whole sum would
        // be null and sum() would leave it out.
        MysqlResult size =
            session_.query(QStringLiteral("select sum(length(id) + length(icode) + length(name) + "
                                          "length(units) + length(qty) + length(unitprice) "
                                          "+ length(cost) + length(lotno) + length(expire_date) + "
                                          "length(update_datetime) + ifnull(length(note), 0) "
                                          "+ length(active)) from bench_rows"));
        size.next();
        // The value is taken with its explicit length, so it need not end in a null byte.
        rawBytes_ = std::stod(std::string(size.data(0), size.size(0)));
    }
    // Runs at process exit, as the one instance is static. A failed drop is swallowed because an
    // exception leaving a destructor would end the process with std::terminate.
    ~BenchData()
    {
        try {
            session_.execute(QStringLiteral("drop database `%1`").arg(name_));
        } catch (const DatabaseError&) {
        }
    }
    MysqlSession& session() { return session_; }
    const QString& name() const { return name_; }
    double rawBytes() const { return rawBytes_; }

private:
    QString name_;
    MysqlSession session_;
    double rawBytes_ = 0;
};

// The benchmarks first call this before their timing loops, so creating and filling the database
// is not measured.
BenchData& data()
{
    static BenchData instance;  // one per bench process, made on first use
    return instance;
}

void getDataSet(benchmark::State& state)
{
    LocalSource source(data().session());
    std::size_t memory = 0;
    for (auto _ : state) {
        RecordSet rs = source.getDataSet(kQuery);
        // Every iteration reads the same rows, so the last figure stands for all of them.
        memory = rs.memoryUsage();
        benchmark::DoNotOptimize(rs.rowCount());
    }
    // The invariant rate multiplies the value by the iterations before dividing by the time: 5
    // iterations in 2 seconds give 100000 * 5 / 2 = 250,000 rows/s.
    state.counters["rows/s"] =
        benchmark::Counter(double(kRows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["memory_MB"] = double(memory) / 1e6;
    state.counters["raw_MB"] = data().rawBytes() / 1e6;
    state.counters["memory/raw"] = double(memory) / data().rawBytes();
}
// Real time, because waiting for the server uses no CPU time of this process.
BENCHMARK(getDataSet)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void mariadbClient(benchmark::State& state)
{
    // --quick makes the client write rows as they arrive instead of holding the whole result
    // first.
    const std::string command = "mariadb --batch --quick " + clientOptions(serverParams(data().name())) +
                                data().name().toStdString() + " -e \"" + kQuery.toStdString() +
                                "\" > /dev/null";
    for (auto _ : state) {
        // The time includes starting the shell and the client as well as the query.
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("the mariadb client failed");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kRows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(mariadbClient)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// Builds a change log of pure inserts. Rows that were merely read are not changes, so they are
// appended one by one to an empty record set with the columns of bench_insert, whose log then
// holds them as new rows.
ChangeLog insertedRows(LocalSource& source)
{
    RecordSet rows =
        source.getDataSet(QStringLiteral("select * from bench_rows where id<=%1").arg(kInsertedRows));
    RecordSet target = source.getDataSet(QStringLiteral("select * from bench_insert limit 0"));
    for (rows.first(); !rows.eof(); rows.next()) {
        std::vector<QVariant> values;
        for (int f = 0; f < rows.fieldCount(); ++f)
            values.push_back(rows.value(f));
        target.appendRow(values);
    }
    return target.changeLog();
}

// The log is built once and applied in each iteration. The table has to be emptied in between, or
// the second round would insert the same primary keys again; the pause keeps that out of the
// measured time.
void updateDeltaInserts(benchmark::State& state)
{
    LocalSource source(data().session());
    const ChangeLog log = insertedRows(source);
    for (auto _ : state) {
        state.PauseTiming();
        source.getDataSet(QStringLiteral("truncate table bench_insert"));
        state.ResumeTiming();
        // The target is the same empty select that insertedRows took its columns from.
        if (source.updateDelta(log, QStringLiteral("select * from bench_insert limit 0")) != 0)
            state.SkipWithError("rows were not applied");
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kInsertedRows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(updateDeltaInserts)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same rows two ways in each iteration: UpdateDelta in a transaction,
// and the mariadb client loading a dump of them as multi-row inserts.
void updateDeltaInTransactionVsClientLoad(benchmark::State& state)
{
    LocalSource source(data().session());
    const ChangeLog log = insertedRows(source);
    const std::string options = clientOptions(serverParams(data().name()));
    // The database name carries the process id, so the dump file is this run's own.
    const std::string dump = "/tmp/" + data().name().toStdString() + "-rows.sql";
    // --no-create-info leaves out the table definition, so loading only inserts. The dump names
    // the table it was read from, so sed redirects each insert to bench_insert.
    const std::string makeDump =
        "mariadb-dump " + options +
        "--no-create-info --compact --where='id<=" + std::to_string(kInsertedRows) + "' " +
        data().name().toStdString() +
        " bench_rows | sed 's/INSERT INTO `bench_rows`/INSERT INTO `bench_insert`/' > " + dump;
    if (std::system(makeDump.c_str()) != 0)
        return state.SkipWithError("mariadb-dump failed");
    const std::string load = "mariadb " + options + data().name().toStdString() + " < " + dump;
    double deltaSeconds = 0;
    double clientSeconds = 0;
    for (auto _ : state) {
        // Outside the transaction and outside both timed parts: truncate commits implicitly in
        // MariaDB, and its cost belongs to neither side.
        source.getDataSet(QStringLiteral("truncate table bench_insert"));
        deltaSeconds += secondsOf([&] {
            Transaction tx(source);
            if (source.updateDelta(log, QStringLiteral("select * from bench_insert limit 0")) != 0)
                state.SkipWithError("rows were not applied");
            // Inside the timed work, so the cost of making the rows durable counts for
            // UpdateDelta.
            tx.commit();
        });
        source.getDataSet(QStringLiteral("truncate table bench_insert"));
        clientSeconds += secondsOf([&] {
            if (std::system(load.c_str()) != 0)
                state.SkipWithError("the mariadb client failed");
        });
    }
    std::remove(dump.c_str());
    const double n = double(state.iterations());
    // If the 3 iterations take 0.6 s in total through UpdateDelta and 0.3 s through the client,
    // these are 50,000 and 100,000 rows/s and speed_vs_client is 0.5; above 1 means UpdateDelta
    // was faster.
    state.counters["updateDelta_rows/s"] = kInsertedRows * n / deltaSeconds;
    state.counters["client_rows/s"] = kInsertedRows * n / clientSeconds;
    state.counters["speed_vs_client"] = clientSeconds / deltaSeconds;
}
BENCHMARK(updateDeltaInTransactionVsClientLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
