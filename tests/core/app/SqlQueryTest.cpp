/*
 * Tests the free SQL query window's logic: adding a row limit to a typed select, running
 * statements, and saving and reopening results. The first test checks the rewriting as a pure text
 * function; the others run against a local database holding two drug rows. run takes the statement
 * by reference and may change it, so the tests keep it in a variable. File dialogs are answered
 * from a list in the scripted user interface.
 */
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "core/app/SqlQuery.h"
#include "core/db/DatabaseError.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace orvane;

TEST(SqlQueryLimit, aSelectWithoutALimitOfItsOwnGetsOneHundredRows)
{
    struct Case {
        const char* typed;
        bool autoLimit;
        const char* sent;
    };
    // The limit goes behind the last part of the statement but before a closing semicolon: "select
    // * from s_drugitems;" and a line end become "... limit 100;" and the same line end. Leading
    // blanks stay, and statements other than a select pass unchanged.
    const Case cases[] = {
        {"select * from s_drugitems", true, "select * from s_drugitems limit 100"},
        {"  select icode from s_drugitems", true, "  select icode from s_drugitems limit 100"},
        {"select * from s_drugitems", false, "select * from s_drugitems"},
        {"select * from s_drugitems limit 5", true, "select * from s_drugitems limit 5"},
        {"select * from s_drugitems LIMIT 100", true, "select * from s_drugitems LIMIT 100"},
        {"select * from s_drugitems;\n", true, "select * from s_drugitems limit 100;\n"},
        // A limit of a subquery, in a literal or in a comment is not the statement's own.
        {"select * from (select icode from s_drugitems limit 3) a", true,
         "select * from (select icode from s_drugitems limit 3) a limit 100"},
        {"select 'no limit' as t", true, "select 'no limit' as t limit 100"},
        {"select 1 /* limit */", true, "select 1 /* limit */ limit 100"},
        {"update s_drugitems set istatus='Y'", true, "update s_drugitems set istatus='Y'"},
        {"show tables", true, "show tables"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(QString::fromUtf8(c.sent),
                  SqlQuery::withAutoLimit(QString::fromUtf8(c.typed), c.autoLimit));
    }
}

class SqlQueryTest : public ::testing::Test {
protected:
    // Runs before each test, after the members below have been built. The second row has a null
    // strength, which the save test uses to tell null from empty text.
    SqlQueryTest()
    {
        db.database().runSql(
            "insert into s_drugitems (icode,name,strength,units,istatus,cost) values "
            "('1000001','พาราเซตามอล','500 มก.','เม็ด','Y',0.5),"
            "('1000002','อะม็อกซีซิลลิน',null,'แคปซูล','N',1.25);");
    }

    test::LocalDatabase db{true};
    test::ScriptedUi ui;
};

TEST_F(SqlQueryTest, runShowsTheResultAndACommandChangesTheDataWithAnEmptyResult)
{
    SqlQuery query(db.source(), ui);
    EXPECT_TRUE(query.tables().contains("s_drugitems"));
    QString statement = SqlQuery::tableStatement("s_drugitems") + " order by icode";
    // The statement in the variable is changed to the text that was sent, limit included, which
    // the next line checks.
    ASSERT_TRUE(query.run(statement, true));
    EXPECT_EQ("select * from s_drugitems order by icode limit 100", statement);
    EXPECT_EQ(2, query.result().rowCount());
    // No move is needed: a new result stands on its first row, here 1000001 because of the order
    // by.
    EXPECT_EQ("พาราเซตามอล", query.result().asString(query.result().fieldIndex(u"name")));

    statement = "update s_drugitems set istatus=\"N\" where icode=\"1000001\"";
    ASSERT_TRUE(query.run(statement, true));
    // A command leaves a result without fields, not the rows of the select before it. The change
    // itself is read back through the source.
    EXPECT_FALSE(query.result().hasFields());
    EXPECT_EQ("N", db.source().sqlString("select istatus from s_drugitems where icode='1000001'"));
}

TEST_F(SqlQueryTest, aStatementTheDatabaseRefusesKeepsThePreviousResult)
{
    SqlQuery query(db.source(), ui);
    QString statement = "select icode from s_drugitems";
    query.run(statement, false);
    statement = "select icode frm s_drugitems";
    try {
        query.run(statement, false);
        FAIL() << "the statement ran";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().contains("SQL syntax")) << error.message().toStdString();
    }
    // The two rows of the first select are still there, so the result may be replaced only after
    // the new statement has succeeded.
    EXPECT_EQ(2, query.result().rowCount());
}

TEST_F(SqlQueryTest, aSelectOnlyQueryRefusesEveryOtherStatementWithoutSendingIt)
{
    SqlQuery query(db.source(), ui, SqlQuery::Statements::SelectOnly);
    // The leading blank checks that the kind of statement is recognised behind white space.
    QString statement = " delete from s_drugitems";
    EXPECT_FALSE(query.run(statement, true));
    EXPECT_EQ(QStringList{SqlQuery::kNotAllowed}, ui.messages);
    // Both rows are still counted, which shows that the delete never reached the table.
    EXPECT_EQ(2, db.source().sqlInteger("select count(*) from s_drugitems"));
}

TEST_F(SqlQueryTest, aSavedResultOpensAgainWithItsThaiTextAsCdsAndAsXml)
{
    QTemporaryDir dir;
    SqlQuery query(db.source(), ui);
    QString statement = "select icode,name,strength,cost from s_drugitems order by icode";
    query.run(statement, true);
    for (const QString& name : {QStringLiteral("result"), QStringLiteral("result.xml")}) {
        SCOPED_TRACE(name.toStdString());
        // The first answer goes to the save dialog, and the empty second one to the open dialog as
        // a cancel.
        ui.fileAnswers = {dir.filePath(name), ""};
        ASSERT_TRUE(query.save());
        EXPECT_FALSE(query.open());  // a cancelled dialog leaves the result
        // A name without an extension gets ".cds", so "result" is saved as "result.cds", while
        // "result.xml" keeps its name.
        const QString saved = name.endsWith(".xml") ? dir.filePath(name) : dir.filePath(name + ".cds");
        ASSERT_TRUE(QFile::exists(saved));

        // A second query object has no result of its own, so the rows checked below can come from
        // nowhere but the file.
        SqlQuery other(db.source(), ui);
        ui.fileAnswers = {saved};
        ASSERT_TRUE(other.open());
        RecordSet& rows = other.result();
        ASSERT_EQ(2, rows.rowCount());
        // Row 1 is drug 1000002, the one with the null strength; it must come back as null.
        rows.moveTo(1);
        EXPECT_EQ("อะม็อกซีซิลลิน", rows.asString(rows.fieldIndex(u"name")));
        EXPECT_TRUE(rows.isNull(rows.fieldIndex(u"strength")));
        EXPECT_DOUBLE_EQ(1.25, rows.asFloat(rows.fieldIndex(u"cost")));
    }
    EXPECT_TRUE(ui.fileFilters.first().startsWith("Record packet (*.cds)"));
}
