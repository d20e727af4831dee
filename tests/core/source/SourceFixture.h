#pragma once

#include "core/db/MysqlSession.h"
#include "core/db/TraceSink.h"
#include "core/source/LocalSource.h"

#include "LocalDatabase.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvane::test {

struct CollectedTrace : TraceSink {
    QStringList lines;  // newest first, as the trace window shows them
    void addLine(const QString& line) override { lines.prepend(line); }
};

// A fresh database with the HIS base tables for each test suite, and a local
// source on its own session for each test.
class SourceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db_ = std::make_unique<TestDatabase>("source");
        db_->runSqlFile(sourceDir() / "schema/his/base.sql");
    }
    static void TearDownTestSuite() { db_.reset(); }
    void SetUp() override { session_.open(mysqlParamsOf(*db_)); }

    inline static std::unique_ptr<TestDatabase> db_;
    MysqlSession session_;
    LocalSource source_{session_};
};

}  // namespace orvane::test
