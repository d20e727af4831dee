// A save killed at any point is whole or absent: orvane-save-worker saves a
// 300-line receipt and is killed with SIGKILL before each of its calls to
// the database (before the locks, under them, before the lines, before the
// commit) and while a call is under way (the lines being written, the
// commit); through orvane-dw, orvane-dw itself is killed too, and on a
// MariaDB server of the test's own, the database server is killed or stopped
// at the same points. After every kill the document has its header, all its
// lines and all their card lines, or none of them (and all of them when the
// worker was told the save succeeded), and orvane-admin verify-ledger finds
// the card unbroken.
#include "AdminProcess.h"
#include "DwServerProcess.h"
#include "LocalDatabase.h"
#include "OwnMariaDb.h"
#include "SaveWorkerProcess.h"

#include <gtest/gtest.h>

#include <QThread>

#include <functional>
#include <iostream>
#include <memory>

using namespace orvane;

namespace {

constexpr int kLines = 300;

struct Kill {
    std::size_t step;  // the call it stops before
    int afterMs;       // -1: before the call; else this long after letting it go
    bool killServer;   // a server (orvane-dw or MariaDB) instead of the worker
};

// A server brought down while the worker waits (strike), and back up once
// the worker has ended (recover).
struct ServerFault {
    std::function<void()> strike;
    std::function<void()> recover;
};

class CrashSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db_ = std::make_unique<test::TestDatabase>(databaseServer(), "crash");
        db_->applySchema();
    }

    virtual test::DbServer databaseServer() { return test::DbServer::fromEnvironment(); }

    QProcessEnvironment localWorker() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const test::DbServer& s = db_->server();
        env.insert("ORVANE_WORKER_DB", QString::fromStdString(s.host + " " + std::to_string(s.port) + " " +
                                                              s.user + " " + db_->name()));
        env.insert("ORVANE_WORKER_PASSWORD", QString::fromStdString(s.password));
        env.remove("ORVANE_WORKER_DW");
        return env;
    }

    QProcessEnvironment dwWorker(const test::DwServerProcess& server) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ORVANE_WORKER_DW",
                   QStringLiteral("127.0.0.1 %1 %2").arg(server.port()).arg(server.kUser));
        env.insert("ORVANE_WORKER_PASSWORD", QString::fromUtf8(test::DwServerProcess::kPassword));
        return env;
    }

    // Whole (true) or absent (false); a part of it fails the test. One
    // statement reads all three counts: a commit that orvane-dw is still
    // finishing for a killed client becomes visible between two statements.
    bool wholeOrAbsent(qint64 id)
    {
        const std::string doc = std::to_string(id);
        const std::string lots = std::to_string(id * 1000 + 1) + " and " + std::to_string(id * 1000 + kLines);
        auto connection = db_->connect();
        const std::string sql = "select (select count(*) from ds_stockin where ds_stockin_id = " + doc +
                                "), (select count(*) from ds_stockin_detail where ds_stockin_id = " + doc +
                                "), (select count(*) from ds_stockcard where ds_stockin_detail_id between " +
                                lots + ")";
        if (mysql_query(connection.get(), sql.c_str()) != 0)
            throw std::runtime_error(mysql_error(connection.get()));
        MYSQL_RES* result = mysql_store_result(connection.get());
        const MYSQL_ROW row = mysql_fetch_row(result);
        const qint64 header = std::atoll(row[0]), lines = std::atoll(row[1]), cards = std::atoll(row[2]);
        mysql_free_result(result);
        ++documentsChecked_;
        const bool whole = header == 1 && lines == kLines && cards == kLines;
        EXPECT_TRUE(whole || (header == 0 && lines == 0 && cards == 0))
            << "document " << id << ": header " << header << ", lines " << lines << ", card lines " << cards;
        return whole;
    }

    void expectLedgerClean()
    {
        const auto verified =
            test::AdminProcess(test::mysqlParamsOf(*db_)).run({"verify-ledger", "--card", "main"});
        EXPECT_EQ(verified.exitCode, 0) << verified.out.toStdString() << verified.err.toStdString();
    }

    // The calls of one whole save, learnt by running one.
    std::vector<std::string> stepsOfASave(const QProcessEnvironment& env, qint64 id)
    {
        test::SaveWorkerProcess worker(env, id, kLines);
        std::vector<std::string> steps;
        for (std::string step = worker.nextStep(); !step.empty(); step = worker.nextStep()) {
            steps.push_back(step);
            worker.go();
        }
        EXPECT_TRUE(wholeOrAbsent(id));
        return steps;
    }

    // Every call, killed before it; the writing and the commit also while
    // they are under way.
    static std::vector<Kill> killsOf(const std::vector<std::string>& steps, bool killServer)
    {
        std::vector<Kill> kills;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            kills.push_back({i, -1, killServer});
            if (steps[i] == "updateDeltas" || steps[i] == "commit") {
                for (int ms : {0, 2, 10, 40})
                    kills.push_back({i, ms, killServer});
            }
        }
        return kills;
    }

    // Runs one save to `kill.step` and kills there.
    void killOneSave(const QProcessEnvironment& env, qint64 id, const Kill& kill,
                     const ServerFault& fault = {})
    {
        test::SaveWorkerProcess worker(env, id, kLines);
        for (std::size_t i = 0; i < kill.step; ++i) {
            ASSERT_FALSE(worker.nextStep().empty()) << "the save ended before call " << kill.step;
            worker.go();
        }
        ASSERT_FALSE(worker.nextStep().empty());
        if (kill.afterMs >= 0) {
            worker.go();
            if (kill.afterMs > 0)
                QThread::msleep(std::uint32_t(kill.afterMs));
        }
        bool told = false;
        if (kill.killServer) {
            fault.strike();
            told = worker.finish() == 0;
            if (fault.recover)
                fault.recover();
        } else {
            worker.kill();
        }
        ++kills_;
        const bool whole = wholeOrAbsent(id);
        EXPECT_TRUE(whole || !told) << "document " << id << " was reported saved but is absent";
    }

    void report(const char* what) const
    {
        std::cout << what << ": " << kills_ << " kills, " << documentsChecked_ << " documents checked"
                  << std::endl;
    }

    std::unique_ptr<test::TestDatabase> db_;
    int kills_ = 0;
    int documentsChecked_ = 0;
};

}  // namespace

TEST_F(CrashSaveTest, aLocalSaveKilledAnywhereIsWholeOrAbsent)
{
    const QProcessEnvironment env = localWorker();
    const auto steps = stepsOfASave(env, 1);
    ASSERT_GE(steps.size(), 5u);
    qint64 id = 2;
    for (const Kill& kill : killsOf(steps, false))
        killOneSave(env, id++, kill);
    // The card goes on from whatever was left.
    EXPECT_TRUE(wholeOrAbsent((stepsOfASave(env, id), id)));
    expectLedgerClean();
    report("local save");
}

TEST_F(CrashSaveTest, aSaveThroughDwKilledAnywhereOrWithDwKilledIsWholeOrAbsent)
{
    auto server = std::make_unique<test::DwServerProcess>(*db_);
    const int port = server->port();
    const ServerFault restart{[&] {
                                  server->kill();
                                  server = std::make_unique<test::DwServerProcess>(
                                      *db_, nlohmann::json{}, nlohmann::json{},
                                      nlohmann::json{{"listen", {{"address", "127.0.0.1"}, {"port", port}}}});
                              },
                              {}};
    const QProcessEnvironment env = dwWorker(*server);
    const auto steps = stepsOfASave(env, 1);
    ASSERT_GE(steps.size(), 5u);
    qint64 id = 2;
    for (const bool killServer : {false, true}) {
        for (const Kill& kill : killsOf(steps, killServer)) {
            killOneSave(env, id++, kill, restart);
            // orvane-dw ended the killed worker's session: its locks are free.
        }
    }
    EXPECT_TRUE(wholeOrAbsent((stepsOfASave(env, id), id)));
    expectLedgerClean();
    report("save through orvane-dw");
}

namespace {

// The database server itself brought down mid-save: its own MariaDB, since
// the private one serves every other test at once.
class DatabaseServerStopTest : public CrashSaveTest {
protected:
    test::DbServer databaseServer() override
    {
        own_ = std::make_unique<test::OwnMariaDb>();
        return own_->server();
    }

    // Killed (as a crash would) before every call and while the lines and
    // the commit are under way, and once stopped by an administrator.
    void runFaults(const QProcessEnvironment& env, qint64& id)
    {
        const auto steps = stepsOfASave(env, id++);
        ASSERT_GE(steps.size(), 5u);
        const ServerFault crash{[&] { own_->kill(); }, [&] { own_->start(); }};
        for (const Kill& kill : killsOf(steps, true))
            killOneSave(env, id++, kill, crash);
        const ServerFault stop{[&] { own_->stop(); }, [&] { own_->start(); }};
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i] == "updateDeltas")
                killOneSave(env, id++, {i, 2, true}, stop);
        }
    }

    std::unique_ptr<test::OwnMariaDb> own_;
};

}  // namespace

TEST_F(DatabaseServerStopTest, aLocalSaveWithItsDatabaseServerKilledIsWholeOrAbsent)
{
    const QProcessEnvironment env = localWorker();
    qint64 id = 1;
    runFaults(env, id);
    EXPECT_TRUE(wholeOrAbsent((stepsOfASave(env, id), id)));
    expectLedgerClean();
    report("local save, MariaDB killed");
}

TEST_F(DatabaseServerStopTest, aSaveThroughDwWithTheDatabaseServerKilledUnderItIsWholeOrAbsent)
{
    const test::DwServerProcess server(*db_);
    const QProcessEnvironment env = dwWorker(server);
    qint64 id = 1;
    runFaults(env, id);
    // The same orvane-dw serves the next unit once MariaDB is back.
    EXPECT_TRUE(wholeOrAbsent((stepsOfASave(env, id), id)));
    expectLedgerClean();
    report("save through orvane-dw, MariaDB killed under it");
}
