#pragma once

#include "TestDatabase.h"
#include "core/db/MysqlSession.h"
#include "core/source/LocalSource.h"

#include <memory>

namespace orvane::test {

// The connection to a test database on the private server.
inline MysqlParams mysqlParamsOf(const TestDatabase& db)
{
    const DbServer& s = db.server();
    return {QString::fromStdString(s.host), s.port, QString::fromStdString(s.user),
            QString::fromStdString(s.password), QString::fromStdString(db.name())};
}

// A fresh database with the system's tables and a LocalSource on it. Extra
// sessions (other workstations) connect to the same database.
class LocalDatabase {
public:
    explicit LocalDatabase(bool hisFixture = false) : db_("l")
    {
        db_.applySchema(hisFixture);
        session_.open(params());
        source_ = std::make_unique<LocalSource>(session_);
    }

    MysqlParams params() const { return mysqlParamsOf(db_); }
    const TestDatabase& database() const { return db_; }
    MysqlSession& session() { return session_; }
    LocalSource& source() { return *source_; }

private:
    TestDatabase db_;
    MysqlSession session_;
    std::unique_ptr<LocalSource> source_;
};

}  // namespace orvane::test
