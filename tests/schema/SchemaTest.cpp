/*
 * Runs the SQL scripts of the schema directory into a test database and checks what they leave
 * there. schemaFiles builds the ordered list of scripts, applyAll runs them, and the suite setup
 * does this once, so the tests share one loaded database through a static pointer. The tests read
 * it back with query, which turns each result into rows of text cells. One test applies the
 * scripts a second time to that shared database, so the other checks have to hold both before and
 * after it.
 */
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using orvane::test::MysqlHandle;
using orvane::test::sourceDir;
using orvane::test::TestDatabase;

namespace {

const fs::path schemaDir = sourceDir() / "schema";

// The names of an ordered list file: one per line, "#" starts a comment line.
std::vector<std::string> listFile(const fs::path& file)
{
    std::ifstream in(file);
    // An unreadable list throws instead of counting as empty. With an empty list schemaFiles would
    // quietly leave out the tables it names.
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        // On a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
        // line is erased and then skipped. Stripping "\r" lets a list with Windows line ends work:
        // "ds_month \r" becomes "ds_month". Blanks at the start stay, so an indented "#" would be
        // read as a name.
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (!line.empty() && line.front() != '#')
            names.push_back(line);
    }
    return names;
}

// Takes the .sql files lying directly in the folder, without going into subfolders. A folder that
// does not exist gives an empty list and no error. The default for `except` excludes nothing, as a
// file with the extension .sql has a name.
std::vector<fs::path> sqlFilesIn(const fs::path& dir, const std::string& except = {})
{
    std::vector<fs::path> files;
    if (fs::is_directory(dir))
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".sql" && entry.path().filename() != except)
                files.push_back(entry.path());
    // directory_iterator promises no order, so the sort is what makes the scripts run in the same
    // order on each machine.
    std::sort(files.begin(), files.end());
    return files;
}

// Everything a fixture database holds, in the order tools apply it: the HIS
// base tables, the system's tables, the rest of the HIS fixture, the
// data-centre and portal tables, then the reference rows.
std::vector<fs::path> schemaFiles()
{
    std::vector<fs::path> files;
    // The file is optional. When it exists it has to come before the system's tables, and the loop
    // over the folders below leaves it out so that it is not listed twice.
    if (fs::exists(schemaDir / "his" / "base.sql"))
        files.push_back(schemaDir / "his" / "base.sql");
    // The order in the list file is the order of loading. A script that lies in the folder but is
    // not named in the list is not run.
    for (const auto& table : listFile(schemaDir / "system" / "tables.txt"))
        files.push_back(schemaDir / "system" / (table + ".sql"));
    // The exclusion of base.sql applies to all three folders, so a file of that name in dw or
    // portal would not be loaded either.
    for (const auto& sub : {"his", "dw", "portal"})
        for (const auto& file : sqlFilesIn(schemaDir / sub, "base.sql"))
            files.push_back(file);
    // The rows come last because the tables they go into must already exist.
    for (const auto& table : listFile(schemaDir / "system" / "data" / "tables.txt"))
        files.push_back(schemaDir / "system" / "data" / (table + ".sql"));
    return files;
}

// Runs on an empty schema in the suite setup and on a filled one in the test that applies it
// again, so each script must cope with tables and rows that are already there.
void applyAll(const TestDatabase& db)
{
    for (const auto& file : schemaFiles())
        db.runSqlFile(file);
}

using Rows = std::vector<std::vector<std::string>>;

// Pass only statements that yield a result set, since mysql_store_result gives null for others. A
// failed statement throws with its SQL text and the server's message, which puts both into the
// test report.
Rows query(const MysqlHandle& m, const std::string& sql)
{
    if (mysql_query(m.get(), sql.c_str()) != 0)
        throw std::runtime_error(sql + ": " + mysql_error(m.get()));
    MYSQL_RES* res = mysql_store_result(m.get());
    Rows rows;
    const unsigned columns = mysql_num_fields(res);
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        rows.emplace_back();
        // A null cell pointer stands for SQL NULL, and building a std::string from it would be
        // undefined. It becomes "", so callers cannot tell NULL from an empty text.
        for (unsigned i = 0; i < columns; ++i)
            rows.back().emplace_back(row[i] ? row[i] : "");
    }
    // The row pointers belong to the result, so it can be freed only now that each cell has been
    // copied into a string.
    mysql_free_result(res);
    return rows;
}

// gtest makes a new fixture object for each test, so the database hangs on a static pointer that
// the suite setup fills and the suite teardown deletes.
class Schema : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db_ = new TestDatabase("schema");
        applyAll(*db_);
    }
    static void TearDownTestSuite()
    {
        delete db_;
        db_ = nullptr;
    }
    static TestDatabase* db_;
};

TestDatabase* Schema::db_ = nullptr;

}  // namespace

// The suite setup has applied the scripts before, so this run meets existing tables and rows. The
// 12 months show that the reference rows were not added twice, which would give 24.
TEST_F(Schema, everyFileAppliesAgainOverAnExistingSchema)
{
    EXPECT_NO_THROW(applyAll(*db_));
    auto m = db_->connect();
    EXPECT_EQ("12", query(m, "select count(*) from ds_month")[0][0]);
}

TEST_F(Schema, systemTablesAreExactlyTheListedOnesAllInnoDbTis620WithPrimaryKeys)
{
    const auto listed = listFile(schemaDir / "system" / "tables.txt");
    auto m = db_->connect();
    // In SQL the pattern reads ds\_%, where the backslash makes the underscore literal. Without it
    // "_" would match any character and a table such as "dsx" would be held to these rules too.
    const Rows tables = query(m,
                              "select t.table_name, t.engine, t.table_collation,"
                              " (select count(*) from information_schema.table_constraints c"
                              "  where c.table_schema = t.table_schema and c.table_name = t.table_name"
                              "  and c.constraint_type = 'PRIMARY KEY')"
                              " from information_schema.tables t"
                              " where t.table_schema = database() and t.table_name like 'ds\\_%'");
    std::set<std::string> present;
    for (const auto& t : tables) {
        present.insert(t[0]);
        EXPECT_EQ("InnoDB", t[1]) << t[0];
        // rfind with position 0 can match only at the start, so any collation of the tis620
        // character set passes and the others fail.
        EXPECT_EQ(0u, t[2].rfind("tis620", 0)) << t[0] << " has collation " << t[2];
        EXPECT_EQ("1", t[3]) << t[0] << " has no primary key";
    }
    // Comparing sets finds errors both ways: a listed table that was not created, and a created
    // ds_ table that the list does not name.
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), present);
}

TEST_F(Schema, fixtureHoldsTheHisDataCentreAndPortalTables)
{
    const std::vector<std::string> expected = {"reporttemplate",
                                               "tempreport",
                                               "hosxp_ddl_table",
                                               "ddl_table",
                                               "ddl_field",
                                               "ddl_index",
                                               "hospcode",
                                               "s_drugitems",
                                               "drugitems",
                                               "nondrugitems",
                                               "opitemrece",
                                               "patient",
                                               "stock_warehouse",
                                               "stock_department",
                                               "stock_supplier",
                                               "thaiaddress",
                                               "income",
                                               "ipt",
                                               "iptdiag",
                                               "iptoprt",
                                               "doctor",
                                               "an_stat",
                                               "rcpt_debt",
                                               "rcpt_debt_cancel",
                                               "drugitems_register",
                                               "drugcatalog",
                                               "sks_product_category",
                                               "person",
                                               "pttype",
                                               "provis_instype",
                                               "drugusage",
                                               "dw_emr_cup",
                                               "dw_department_setting",
                                               "sql_center",
                                               "cup_script",
                                               "hospital_host"};
    auto m = db_->connect();
    std::set<std::string> present;
    for (const auto& row : query(m,
                                 "select table_name from information_schema.tables"
                                 " where table_schema = database()"))
        present.insert(row[0]);
    // Only absence counts here, so more tables may exist. EXPECT goes on after a failure, and one
    // run names each missing table.
    for (const auto& table : expected)
        EXPECT_TRUE(present.count(table)) << table << " is missing";
}

TEST_F(Schema, referenceRowsReadBackInThai)
{
    // The text literals in this file are UTF-8. With this connection character set the server
    // converts the stored Thai text to it, and also understands the Thai name in the where clause
    // below.
    auto m = db_->connect("utf8mb4");
    // The codes are text with a leading zero, so ordering them as text gives calendar order: "09"
    // comes before "10".
    const Rows months = query(m, "select month_code, name from ds_month order by month_code");
    const Rows expectedMonths = {{"01", "มกราคม"},  {"02", "กุมภาพันธ์"}, {"03", "มีนาคม"},    {"04", "เมษายน"},
                                 {"05", "พฤษภาคม"}, {"06", "มิถุนายน"},  {"07", "กรกฎาคม"},  {"08", "สิงหาคม"},
                                 {"09", "กันยายน"},  {"10", "ตุลาคม"},   {"11", "พฤศจิกายน"}, {"12", "ธันวาคม"}};
    EXPECT_EQ(expectedMonths, months);

    const Rows types = query(m,
                             "select ds_substockin_type_code from ds_substockin_type"
                             " where ds_substockin_type_code in ('00', '02')"
                             " order by ds_substockin_type_code");
    EXPECT_EQ((Rows{{"00"}, {"02"}}), types);

    const Rows back = query(m, "select count(*) from ds_paysubto where name = 'คืนคลังใหญ่'");
    EXPECT_EQ("1", back[0][0]);
}
