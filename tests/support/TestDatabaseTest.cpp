/*
 * Checks a test database against the server's own records: its character set while it exists, then
 * its absence once its scope has closed.
 */
#include "TestDatabase.h"

#include <gtest/gtest.h>

using orvane::test::TestDatabase;

TEST(TestDatabase, freshDatabaseIsTis620AndDroppedAfterwards)
{
    std::string name;
    {
        TestDatabase db;
        name = db.name();
        // Declared after db, so the connection closes before the database is dropped.
        auto m = db.connect();
        ASSERT_EQ(0, mysql_query(m.get(), "select @@character_set_database"));
        MYSQL_RES* res = mysql_store_result(m.get());
        MYSQL_ROW row = mysql_fetch_row(res);
        EXPECT_STREQ("tis620", row[0]);
        mysql_free_result(res);
    }
    TestDatabase other;
    auto m = other.connect();
    // count(*) yields a row even when no schema matches, so "0" can be read.
    const std::string q = "select count(*) from information_schema.schemata where schema_name='" + name + "'";
    ASSERT_EQ(0, mysql_query(m.get(), q.c_str()));
    MYSQL_RES* res = mysql_store_result(m.get());
    EXPECT_STREQ("0", mysql_fetch_row(res)[0]);
    mysql_free_result(res);
}
