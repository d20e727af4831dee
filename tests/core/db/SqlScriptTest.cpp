/*
 * Checks that splitSqlScript cuts a script at semicolons that really end a statement.
 */
#include "core/db/SqlScript.h"

#include <gtest/gtest.h>

using orvane::splitSqlScript;

TEST(SqlScript, splitsAtStatementEndsOnlyOutsideQuotesAndComments)
{
    const QString script = QStringLiteral(
        "-- header comment; not a statement\n"
        "CREATE TABLE t (a varchar(5)); /* block; comment */\n"
        "INSERT INTO t VALUES ('x;y'), (\"it''s;\"), ('a\\'b;');\n"
        "# hash comment;\n"
        "UPDATE `odd;name` SET a='เดือน;'\n"
        ";;\n");
    // Comments and the empty statements of ";;" leave no entries, while quoted semicolons stay.
    EXPECT_EQ(QStringList({"CREATE TABLE t (a varchar(5))",
                           "INSERT INTO t VALUES ('x;y'), (\"it''s;\"), ('a\\'b;')",
                           "UPDATE `odd;name` SET a='เดือน;'"}),
              splitSqlScript(script));
}

TEST(SqlScript, doubleDashStartsACommentOnlyBeforeABlankAsInMysql)
{
    // The semicolon inside the comment is skipped, so the second statement ends on the following
    // line.
    EXPECT_EQ(QStringList({"select 1--1", "select 2"}),
              splitSqlScript(QStringLiteral("select 1--1;\nselect 2 -- ;x\n;")));
}
