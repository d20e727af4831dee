// orvane-dw or the MariaDB server under it restarting while a unit is
// signed in: the unit's next action signs in afresh and goes on, and a save
// that was under way fails with a clear message and leaves nothing behind.
#include "DwServerProcess.h"
#include "core/db/DatabaseError.h"
#include "online/DwClient.h"
#include "online/DwSource.h"

#include <gtest/gtest.h>

#include <QThread>

#include <memory>

using namespace orvane;

namespace {

class ServerRestartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db_.applySchema();
        db_.runSql("create table restart_note (id int primary key, note varchar(20)) engine=InnoDB;");
        server_ = std::make_unique<test::DwServerProcess>(db_);
    }

    // orvane-dw stopped and started again on the same port (same account).
    void restartDw()
    {
        const int port = server_->port();
        server_.reset();
        server_ = std::make_unique<test::DwServerProcess>(
            db_, nlohmann::json{}, nlohmann::json{},
            nlohmann::json{{"listen", {{"address", "127.0.0.1"}, {"port", port}}}});
    }

    // What a MariaDB restart does to orvane-dw's connection of one session.
    void dropConnection(DwSource& dw)
    {
        const qint64 id = dw.sqlInteger(QStringLiteral("select connection_id()"));
        db_.runSql("kill connection " + std::to_string(id) + ";");
    }

    qint64 notes() const
    {
        auto connection = db_.connect();
        mysql_query(connection.get(), "select count(*) from restart_note");
        MYSQL_RES* result = mysql_store_result(connection.get());
        const qint64 count = std::atoll(mysql_fetch_row(result)[0]);
        mysql_free_result(result);
        return count;
    }

    // A save under way: its transaction is open and has written a row.
    static void beginSave(DwSource& dw, int id)
    {
        dw.beginTransaction();
        dw.getDataSet(QStringLiteral("insert into restart_note values (?, 'half')"), {id});
    }

    static void expectSaveLost(DwSource& dw)
    {
        try {
            dw.getDataSet(QStringLiteral("insert into restart_note values (99, 'rest')"));
            dw.commit();
            ADD_FAILURE() << "the save went on after the restart";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.message(), DwClient::kTransactionLostMessage);
        }
    }

    test::TestDatabase db_{"restart"};
    std::unique_ptr<test::DwServerProcess> server_;
};

}  // namespace

TEST_F(ServerRestartTest, dwRestartedSignsTheUnitInAgainAndFailsASaveUnderWay)
{
    DwSource idle(server_->endpoint());
    DwSource saving(server_->endpoint());
    EXPECT_EQ(idle.echo(QStringLiteral("a")), QStringLiteral("a"));
    beginSave(saving, 1);

    restartDw();
    EXPECT_EQ(idle.echo(QStringLiteral("b")), QStringLiteral("b"));
    expectSaveLost(saving);
    EXPECT_EQ(notes(), 0);
    // The next action of the unit whose save failed starts afresh.
    saving.getDataSet(QStringLiteral("insert into restart_note values (2, 'again')"));
    EXPECT_EQ(notes(), 1);
}

TEST_F(ServerRestartTest, databaseConnectionLostOutsideASaveIsReconnected)
{
    DwSource dw(server_->endpoint());
    dw.setDatabase(QString::fromStdString(db_.name()));
    dropConnection(dw);
    // Idle a moment, as a unit between two actions: the server finds the
    // connection gone before it runs anything, and the unit signs in anew
    // on its own, with the database it had chosen.
    QThread::msleep(1200);
    EXPECT_EQ(dw.sqlString(QStringLiteral("select database()")), QString::fromStdString(db_.name()));
    EXPECT_EQ(dw.echo(QStringLiteral("c")), QStringLiteral("c"));
}

TEST_F(ServerRestartTest, databaseConnectionLostInsideASaveFailsItCleanly)
{
    for (const bool idleFirst : {false, true}) {
        SCOPED_TRACE(idleFirst ? "found by the check of an idle session" : "found by the statement");
        DwSource dw(server_->endpoint());
        beginSave(dw, 10);
        dropConnection(dw);
        if (idleFirst)
            QThread::msleep(1200);
        expectSaveLost(dw);
        EXPECT_EQ(notes(), 0);
        EXPECT_EQ(dw.echo(QStringLiteral("d")), QStringLiteral("d"));
    }
}
