// A save killed at any point is whole or absent: orvane-save-worker saves a
// 300-line receipt and is killed with SIGKILL before each of its calls to
// the database (before the locks, under them, before the lines, before the
// commit) and while a call is under way (the lines being written, the
// commit); through orvane-dw, orvane-dw itself is killed too. After every
// kill the document has its header, all its lines and all their card lines,
// or none of them, and orvane-admin verify-ledger finds the card unbroken.
#include "AdminProcess.h"
#include "DwServerProcess.h"
#include "LocalDatabase.h"
#include "SaveWorkerProcess.h"

#include <gtest/gtest.h>

#include <QThread>

#include <iostream>
#include <memory>

using namespace orvane;

namespace {

constexpr int kLines = 300;

struct Kill {
    std::size_t step;  // the call it stops before
    int afterMs;       // -1: before the call; else this long after letting it go
    bool killServer;   // orvane-dw instead of the worker
};

class CrashSaveTest : public ::testing::Test {
protected:
    void SetUp() override { db_.applySchema(); }

    QProcessEnvironment localWorker() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const test::DbServer& s = db_.server();
        env.insert("ORVANE_WORKER_DB", QString::fromStdString(s.host + " " + std::to_string(s.port) + " " +
                                                              s.user + " " + db_.name()));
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
        auto connection = db_.connect();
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
            test::AdminProcess(test::mysqlParamsOf(db_)).run({"verify-ledger", "--card", "main"});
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

    // Runs one save to `kill.step` and kills there; true when it did stop
    // there (a save with fewer calls ends first).
    void killOneSave(const QProcessEnvironment& env, qint64 id, const Kill& kill,
                     const std::function<void()>& killServer)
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
        if (kill.killServer) {
            killServer();
            worker.finish();
        } else {
            worker.kill();
        }
        ++kills_;
        wholeOrAbsent(id);
    }

    void report(const char* what) const
    {
        std::cout << what << ": " << kills_ << " kills, " << documentsChecked_ << " documents checked"
                  << std::endl;
    }

    test::TestDatabase db_{"crash"};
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
        killOneSave(env, id++, kill, {});
    // The card goes on from whatever was left.
    EXPECT_TRUE(wholeOrAbsent((stepsOfASave(env, id), id)));
    expectLedgerClean();
    report("local save");
}

TEST_F(CrashSaveTest, aSaveThroughDwKilledAnywhereOrWithDwKilledIsWholeOrAbsent)
{
    auto server = std::make_unique<test::DwServerProcess>(db_);
    const int port = server->port();
    const auto restart = [&] {
        server->kill();
        server = std::make_unique<test::DwServerProcess>(
            db_, nlohmann::json{}, nlohmann::json{},
            nlohmann::json{{"listen", {{"address", "127.0.0.1"}, {"port", port}}}});
    };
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
