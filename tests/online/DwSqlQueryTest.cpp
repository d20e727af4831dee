/*
 * Tests an SQL tool, DwSqlQuery, that works through its own server session and can be pointed at
 * another database. One server serves two databases with different item names, so the text that
 * comes back tells which database answered. Next to the tool the tests keep ordinary sessions,
 * which must not move when the tool does. Messages meant for the user are caught by a scripted
 * interface.
 */
#include "DwServerProcess.h"
#include "ScriptedUi.h"
#include "core/db/DatabaseError.h"
#include "online/DwSource.h"
#include "online/DwSqlQuery.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// A data centre holding its own database and one unit's database, each with
// an item list of its own and the counters table.
class DwSqlQueryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        centre_ = new test::TestDatabase("dwsql");
        centre_->applySchema(true);
        centre_->runSqlFile(test::sourceDir() / "schema/dw/data_centre.sql");
        // The two dw_emr_cup rows are what the tool later lists as its databases.
        centre_->runSql(
            "insert into dw_emr_cup values ('07788'),('07789');"
            "insert into s_drugitems (icode,name) values ('1000001','ยาของโรงพยาบาล');");
        unit_ = new test::TestDatabase("dwsqlunit");
        unit_->applySchema(true);
        // The unit_only table exists in this database alone, so finding it in a table list proves
        // that the unit's database was read.
        unit_->runSql(
            "insert into s_drugitems (icode,name) values ('2000001','ยาของ รพ.สต.');"
            "create table unit_only (id int primary key);");
        // The server runs on the centre's database; the unit's is reachable only because it is in
        // the list.
        server_ =
            new test::DwServerProcess(*centre_, {}, {}, {{"databases", {centre_->name(), unit_->name()}}});
    }
    static void TearDownTestSuite()
    {
        delete server_;
        delete unit_;
        delete centre_;
    }

    static QString unitName() { return QString::fromStdString(unit_->name()); }

    static test::TestDatabase* centre_;
    static test::TestDatabase* unit_;
    static test::DwServerProcess* server_;
    test::ScriptedUi ui;
};

test::TestDatabase* DwSqlQueryTest::centre_ = nullptr;
test::TestDatabase* DwSqlQueryTest::unit_ = nullptr;
test::DwServerProcess* DwSqlQueryTest::server_ = nullptr;

}  // namespace

TEST_F(DwSqlQueryTest, useMovesOnlyTheToolsOwnSessionAndItsCountersFollow)
{
    DwSource windows(server_->endpoint());
    // The tool owns a session separate from windows, so its change of database cannot reach the
    // other one.
    DwSqlQuery tool(std::make_shared<DwSource>(server_->endpoint()), ui);
    EXPECT_EQ((QStringList{"07788", "07789"}), tool.databases());

    const QStringList tables = tool.chooseDatabase(unitName());
    EXPECT_TRUE(tables.contains("unit_only"));
    QString statement = " select name from s_drugitems";
    ASSERT_TRUE(tool.query().run(statement, true));
    // run changes the caller's string: the executed statement, with its added limit of 100 rows,
    // is handed back.
    EXPECT_EQ(" select name from s_drugitems limit 100", statement);
    ASSERT_EQ(1, tool.query().result().rowCount());
    EXPECT_EQ("ยาของ รพ.สต.", tool.query().result().asString(0));

    // The windows' session stays on the data centre's own database.
    EXPECT_EQ("ยาของโรงพยาบาล", windows.sqlString("select name from s_drugitems"));

    // A key drawn after "use" comes from the chosen database's counters.
    DwSource toolSession(server_->endpoint());
    toolSession.getDataSet("use `" + unitName() + "`");
    EXPECT_EQ(1, toolSession.serialNumber("dw_sql_test_id"));
    EXPECT_EQ(2, toolSession.serialNumber("dw_sql_test_id"));
    // The same counter name starts at 1 here because the centre has a serial table of its own,
    // while the unit's copy already stands at 2.
    EXPECT_EQ(1, windows.serialNumber("dw_sql_test_id"));
    EXPECT_EQ("2", windows.sqlString("select serial_no from `" + unitName() +
                                     "`.serial where name='dw_sql_test_id'"));
}

TEST_F(DwSqlQueryTest, choosingTwoDatabasesKeepsTheTablesOfBoth)
{
    DwSqlQuery tool(std::make_shared<DwSource>(server_->endpoint()), ui);
    const qsizetype centreTables = tool.chooseDatabase(QString::fromStdString(centre_->name())).size();
    EXPECT_FALSE(tool.tables().contains("unit_only"));
    const QStringList both = tool.chooseDatabase(unitName());
    DwSource probe(server_->endpoint());
    probe.getDataSet("use `" + unitName() + "`");
    // The list is expected to be the plain sum of both, so a table such as s_drugitems that exists
    // in both databases counts twice.
    EXPECT_EQ(centreTables + probe.sqlList("SHOW TABLES ").size(), both.size());
    EXPECT_TRUE(both.contains("unit_only"));
}

TEST_F(DwSqlQueryTest, aStatementTheServerRefusesCarriesTheServersMessage)
{
    DwSqlQuery tool(std::make_shared<DwSource>(server_->endpoint()), ui);
    QString statement = "select icode frm s_drugitems";
    try {
        // An error from the database is thrown to the caller, unlike the delete below, which
        // returns false and leaves a message.
        tool.query().run(statement, false);
        FAIL() << "the server ran it";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().contains("You have an error in your SQL syntax"))
            << error.message().toStdString();
    }
    EXPECT_THROW(tool.chooseDatabase("mysql"), DatabaseError);  // not a database this server serves

    statement = "delete from s_drugitems";
    EXPECT_FALSE(tool.query().run(statement, true));
    EXPECT_EQ(QStringList{SqlQuery::kNotAllowed}, ui.messages);
    // The item is still there, so the refused delete never ran.
    EXPECT_EQ(1, DwSource(server_->endpoint()).sqlInteger("select count(*) from s_drugitems"));
}
