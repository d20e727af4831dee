/*
 * Checks the two views a StatementLog keeps, a short list of recent statements and a list of
 * data-changing ones, and the layout of a trace line.
 */
#include "core/db/StatementLog.h"
#include "core/db/TraceSink.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(StatementLog, keepsTheLastThreeStatementsNewestFirst)
{
    StatementLog log;
    for (const char* text : {"select 1", "select 2", "select 3", "select 4"})
        log.record(QString::fromLatin1(text));
    // The fourth record pushes out the oldest, "select 1".
    EXPECT_EQ(log.recent(), QStringList({"select 4", "select 3", "select 2"}));
}

TEST(StatementLog, listsDataChangingStatementsTrimmedAndUpperCased)
{
    StatementLog log;
    log.record("   update ds_stock set qty=1  ");
    log.record("select * from ds_stock");
    log.record("Insert into x values (1)");
    log.record("delete from x");
    log.record("alter table x add y int");
    log.record("truncate table x");
    log.record("replace into x values (1)");
    // This list runs oldest first, unlike recent(). Replace is left out although truncate is
    // included.
    EXPECT_EQ(log.dataChanging(),
              QStringList({"UPDATE DS_STOCK SET QTY=1", "INSERT INTO X VALUES (1)", "DELETE FROM X",
                           "ALTER TABLE X ADD Y INT", "TRUNCATE TABLE X"}));
}

TEST(StatementLog, leavesOutStatementsNamingReplicateLogInBackQuotes)
{
    StatementLog log;
    log.record("insert into `replicate_log` (id) values (1)");
    // The statement is hidden from this list only; recent() still shows it.
    EXPECT_TRUE(log.dataChanging().isEmpty());
    EXPECT_EQ(log.recent().front(), "insert into `replicate_log` (id) values (1)");

    log.record("insert into replicate_log (id) values (1)");
    log.record("insert into`replicate_log` (id) values (1)");
    // Both are listed: the first has no back quotes, and the second has them but no blank before
    // the name.
    EXPECT_EQ(log.dataChanging(), QStringList({"INSERT INTO REPLICATE_LOG (ID) VALUES (1)",
                                               "INSERT INTO`REPLICATE_LOG` (ID) VALUES (1)"}));
}

TEST(TraceSink, lineIsPrefixTimestampColonStatement)
{
    const QDateTime at(QDate(2024, 1, 31), QTime(8, 5, 9, 42));
    // The parts are zero-padded, so 42 milliseconds become .042.
    EXPECT_EQ(TraceSink::line(kMysqlTracePrefix, u"select 1", at), "MySQL:20240131 08:05:09.042:select 1");
    EXPECT_EQ(TraceSink::line(kPostgresTracePrefix, u"select 'a'", at),
              "POSSQL:20240131 08:05:09.042:select 'a'");
}
