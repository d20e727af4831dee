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
    EXPECT_EQ(QStringList({"CREATE TABLE t (a varchar(5))",
                           "INSERT INTO t VALUES ('x;y'), (\"it''s;\"), ('a\\'b;')",
                           "UPDATE `odd;name` SET a='เดือน;'"}),
              splitSqlScript(script));
}
