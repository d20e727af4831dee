/*
 * Checks the named counters that hand out serial numbers, against a real MySQL table called
 * serial. A draw adds one to the counter's row, creating the row if needed, and returns the new
 * value; a peek reports what the next draw would give and leaves the table alone. The later tests
 * cover what surrounds a draw: an open transaction, other sessions drawing at the same time, and a
 * draw that fails.
 */
#include "SourceFixture.h"

#include <unistd.h>

#include <set>
#include <thread>

using namespace orvane;
using orvane::test::SourceTest;

namespace {
class SerialNumberTest : public SourceTest {};
}  // namespace

TEST_F(SerialNumberTest, aNewCounterGivesOneThenTwo)
{
    EXPECT_EQ(source_.serialNumber("new_counter_id"), 1);
    EXPECT_EQ(source_.serialNumber("new_counter_id"), 2);
    // The row holds the last key drawn, not the next one: 2 after the draws 1 and 2.
    EXPECT_EQ(source_.sqlInteger("select serial_no from serial where name=\"new_counter_id\""), 2);
}

TEST_F(SerialNumberTest, aCounterWithANullValueStartsAgainAtOne)
{
    source_.getDataSet("insert into serial (name, serial_no) values (\"null_counter_id\", null)");
    EXPECT_EQ(source_.serialNumber("null_counter_id"), 1);
    // Still one row: the draw filled in the null value and did not add a second row of that name.
    EXPECT_EQ(source_.sqlInteger("select count(*) from serial where name=\"null_counter_id\""), 1);
}

TEST_F(SerialNumberTest, peekShowsTheNextKeyWithoutDrawingIt)
{
    EXPECT_EQ(source_.peekSerialNumber("unknown_counter_id"), 1);
    EXPECT_EQ(source_.sqlInteger("select count(*) from serial where name=\"unknown_counter_id\""), 0);
    source_.serialNumber("peeked_id");
    EXPECT_EQ(source_.peekSerialNumber("peeked_id"), 2);
    EXPECT_EQ(source_.peekSerialNumber("peeked_id"), 2);
}

TEST_F(SerialNumberTest, peekNeverThrows)
{
    // This session is never opened, so the peek cannot read the table and answers 1, as for an
    // unknown counter.
    MysqlSession closed;
    LocalSource nowhere(closed);
    EXPECT_EQ(nowhere.peekSerialNumber("any_id"), 1);
}

TEST_F(SerialNumberTest, severalKeysAreDrawnConsecutivelyAtOnce)
{
    source_.serialNumber("batch_id");
    EXPECT_EQ(source_.serialNumbers("batch_id", 3), (std::vector<qint64>{2, 3, 4}));
    EXPECT_EQ(source_.serialNumber("batch_id"), 5);
}

TEST_F(SerialNumberTest, drawingInsideATransactionLeavesTheTransactionOpen)
{
    source_.getDataSet("create table tx_probe (id int primary key) engine=InnoDB");
    {
        Transaction tx(source_);
        source_.getDataSet("insert into tx_probe values (?)", {source_.serialNumber("tx_probe_id")});
        EXPECT_TRUE(source_.inTransaction());
    }
    // The insert was rolled back as tx left its block without a commit, yet the counter kept its
    // step. Key 1 is therefore spent and the next is 2: a rollback leaves a gap but never gives a
    // key twice.
    EXPECT_EQ(source_.sqlInteger("select count(*) from tx_probe"), 0);
    EXPECT_EQ(source_.peekSerialNumber("tx_probe_id"), 2);
}

// Drawing is one atomic statement: it needs no table lock, so an account
// that may not lock tables (as some HIS accounts are set up) draws unique
// keys too.
TEST_F(SerialNumberTest, drawsFromSeveralSessionsAtOnceAreUniqueAlsoWithoutTheRightToLockTables)
{
    // MySQL accounts belong to the whole server, not to one database, so the process id keeps test
    // runs side by side apart.
    const std::string user = "nolock_" + std::to_string(getpid());
    db_->runSql("CREATE USER IF NOT EXISTS '" + user +
                "'@'%' IDENTIFIED BY 'nolock';"
                "GRANT SELECT, INSERT, UPDATE ON `" +
                db_->name() + "`.* TO '" + user + "'@'%';");
    MysqlParams withoutLock = test::mysqlParamsOf(*db_);
    withoutLock.user = QString::fromStdString(user);
    withoutLock.password = QStringLiteral("nolock");

    constexpr int kPerSession = 200;
    std::vector<qint64> first;
    std::vector<qint64> second;
    auto drawMany = [&](std::vector<qint64>& keys) {
        MysqlSession session;
        session.open(withoutLock);
        LocalSource source(session);
        for (int i = 0; i < kPerSession; ++i)
            keys.push_back(source.serialNumber("shared_id"));
    };
    std::thread a(drawMany, std::ref(first));
    std::thread b(drawMany, std::ref(second));
    a.join();
    b.join();
    std::set<qint64> all(first.begin(), first.end());
    all.insert(second.begin(), second.end());
    // A key drawn twice would make the set smaller than 400. With 400 different keys, a lowest of
    // 1 and a highest of 400, there can be no gaps either.
    EXPECT_EQ(all.size(), std::size_t(2 * kPerSession));
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), 2 * kPerSession);
    db_->runSql("DROP USER '" + user + "'@'%';");
}

TEST_F(SerialNumberTest, aFailedDrawLeavesTheCounterToOtherSessions)
{
    MysqlSession other;
    other.open(test::mysqlParamsOf(*db_));
    LocalSource otherSource(other);
    const QString tooLong(60, QLatin1Char('x'));  // serial.name holds 50 characters
    EXPECT_THROW(source_.serialNumber(tooLong), DatabaseError);
    // The other session gets its key although source_ has just failed and stays open, so the
    // failure left no lock behind.
    EXPECT_EQ(otherSource.serialNumber("after_failure_id"), 1);
    EXPECT_EQ(source_.serialNumber("after_failure_id"), 2);
}
