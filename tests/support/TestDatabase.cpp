/*
 * Creates a uniquely named database on the configured server and drops it in the destructor. Work
 * goes over short connections: each runSql() opens one, sends its whole text as a multi-statement
 * query and closes it, so session settings do not carry over to the next call. applySchema() joins
 * the schema files into one such text. Errors reported by the server become std::runtime_error
 * with the server's message.
 */
#include "TestDatabase.h"

#include "core/db/SchemaFiles.h"

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace orvane::test {

namespace {

// A variable that is set but empty counts as not set.
std::string envOr(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// mysql_error() speaks of the latest call on m, so no other call on it may come between the
// failure and this one.
[[noreturn]] void fail(MYSQL* m, const std::string& what)
{
    throw std::runtime_error(what + ": " + mysql_error(m));
}

void execute(MYSQL* m, const std::string& sql)
{
    if (mysql_real_query(m, sql.data(), sql.size()) != 0)
        fail(m, "statement failed [" + sql.substr(0, 200) + "]");
    // Drain every result of a multi-statement text so the next one can run.
    do {
        // No result is normal for a statement such as INSERT; a non-zero field count means that
        // rows were due and could not be read.
        if (MYSQL_RES* res = mysql_store_result(m))
            mysql_free_result(res);
        else if (mysql_field_count(m) != 0)
            fail(m, "reading a result failed");
    } while (mysql_next_result(m) == 0);
    // The loop ends both after the last result (-1) and on an error (above 0), so a failure in a
    // later statement shows here and not in the first check.
    if (mysql_errno(m) != 0)
        fail(m, "statement failed [" + sql.substr(0, 200) + "]");
}

// A null db connects without a default database, as creating or dropping one needs.
// CLIENT_MULTI_STATEMENTS is what lets execute() send several statements at once.
MysqlHandle open(const DbServer& s, const char* db, const std::string& charset)
{
    MysqlHandle m(mysql_init(nullptr));
    // Has to be set before connecting to take effect.
    mysql_optionsv(m.get(), MYSQL_SET_CHARSET_NAME, charset.c_str());
    if (!mysql_real_connect(m.get(), s.host.c_str(), s.user.c_str(), s.password.c_str(), db, s.port, nullptr,
                            CLIENT_MULTI_STATEMENTS))
        fail(m.get(), "cannot connect to the private MariaDB (is scripts/dev-db running?)");
    return m;
}

}  // namespace

DbServer DbServer::fromEnvironment()
{
    DbServer s;
    s.host = envOr("ORVANE_DB_HOST", "127.0.0.1");
    // std::stoul throws when the text does not start with a number.
    s.port = unsigned(std::stoul(envOr("ORVANE_DB_PORT", "33306")));
    s.user = envOr("ORVANE_DB_USER", "orvane");
    s.password = envOr("ORVANE_DB_PASSWORD", "orvane-dev");
    return s;
}

TestDatabase::TestDatabase(const std::string& prefix) : TestDatabase(DbServer::fromEnvironment(), prefix) {}

TestDatabase::TestDatabase(const DbServer& server, const std::string& prefix) : server_(server)
{
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count() % 1000000;
    // The pid separates processes running at once, the counter the databases within one process,
    // and the stamp a later run that gets the same pid: l_4242_123456_0, for example.
    name_ = prefix + "_" + std::to_string(getpid()) + "_" + std::to_string(stamp) + "_" +
            std::to_string(counter++);
    auto m = open(server_, nullptr, "utf8mb4");
    execute(m.get(), "CREATE DATABASE `" + name_ + "` DEFAULT CHARACTER SET tis620 COLLATE tis620_thai_ci");
}

TestDatabase::~TestDatabase()
{
    // An exception leaving a destructor would end the test program, so a failed drop is swallowed.
    try {
        auto m = open(server_, nullptr, "utf8mb4");
        execute(m.get(), "DROP DATABASE IF EXISTS `" + name_ + "`");
    } catch (...) {
        // A database left behind is harmless; the server's data is throwaway.
    }
}

MysqlHandle TestDatabase::connect(const std::string& charset) const
{
    return open(server_, name_.c_str(), charset);
}

void TestDatabase::runSql(const std::string& statements) const
{
    auto m = connect("utf8mb4");
    execute(m.get(), statements);
}

void TestDatabase::runSqlFile(const std::filesystem::path& file) const
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    runSql(text.str());
}

void TestDatabase::applySchema(bool hisFixture) const
{
    SchemaSelection selection;
    selection.hisFixture = hisFixture;
    // A test database may play the data centre: its own tables come too.
    selection.dataCentre = true;
    const auto files = schemaFiles(sourceDir() / "schema", selection);
    // One connection and one round trip: a suite's database is ready fast.
    std::string statements;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot read " + file.string());
        statements.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Without the line break, a file ending in a -- comment would swallow the first line of
        // the next.
        statements += "\n";
    }
    runSql(statements);
}

std::filesystem::path sourceDir()
{
    // Fixed when the tests are built, not looked up at run time.
    return ORVANE_SOURCE_DIR;
}

}  // namespace orvane::test
