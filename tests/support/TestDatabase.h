#pragma once

#include <mysql.h>

#include <filesystem>
#include <memory>
#include <string>

namespace orvane::test {

// Where the private server of scripts/dev-db listens (ORVANE_DB_* variables,
// defaults as dev-db prints them).
struct DbServer {
    std::string host;
    unsigned port = 0;
    std::string user;
    std::string password;

    static DbServer fromEnvironment();
};

struct MysqlCloser {
    void operator()(MYSQL* m) const { mysql_close(m); }
};
using MysqlHandle = std::unique_ptr<MYSQL, MysqlCloser>;

// A fresh database on the private server for one test suite: created with the
// tis620 character set on construction, dropped on destruction. Names are
// unique per process, so suites run in parallel.
class TestDatabase {
public:
    explicit TestDatabase(const std::string& prefix = "t");
    // The same on another server (a test's own MariaDB).
    TestDatabase(const DbServer& server, const std::string& prefix);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const std::string& name() const { return name_; }
    const DbServer& server() const { return server_; }

    // A raw Connector/C connection to this database; `charset` is sent with
    // "set names". Throws std::runtime_error with the server's message.
    MysqlHandle connect(const std::string& charset = "utf8mb4") const;

    // Runs the statements of an SQL file (UTF-8 text, ";" at line ends), or
    // of a text, over a utf8mb4 connection. Throws with the failing statement.
    void runSqlFile(const std::filesystem::path& file) const;
    void runSql(const std::string& statements) const;

    // The HIS base tables, the system's tables and their reference rows;
    // with hisFixture, also the HIS tables the system reads (schema/his).
    void applySchema(bool hisFixture = false) const;

private:
    DbServer server_;
    std::string name_;
};

// The repository's root folder (for schema/ and fixture files).
std::filesystem::path sourceDir();

}  // namespace orvane::test
