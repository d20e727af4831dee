/*
 * Runs checkConnection against a real MySQL server, with the connection details first written to a
 * settings file and then read back from it. One database serves the whole suite through a static
 * pointer, while each test gets its own temporary folder, session and state. The outcome is
 * followed in three places: the returned flag, the names left in the state, and what the session
 * answers to the next statement.
 */
#include "core/db/CheckConnection.h"
#include "core/util/SessionState.h"
#include "core/util/Settings.h"
#include "core/util/StoredPasswordCipher.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <mysqld_error.h>

using namespace orvane;

namespace {

class CheckConnectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db_ = new test::TestDatabase("checkconn"); }
    static void TearDownTestSuite() { delete db_; }

    // A settings file pointing at the test database with the given password.
    Settings settingsWith(const QString& password)
    {
        Settings settings(dir_.filePath("ORVANE-WIN32.ini"));
        const auto& s = db_->server();
        settings.setValue("SECURITY", "DB_SERVER", QString::fromStdString(s.host));
        settings.setValue("SECURITY", "DB_PORT", QString::number(s.port));
        settings.setValue("SECURITY", "DB_NAME", QString::fromStdString(db_->name()));
        settings.setValue("SECURITY", "USERNAME", QString::fromStdString(s.user));
        // The password is enciphered with the same cipher_ that the tests later pass to
        // checkConnection; a different key phrase on either side would stop it from being read
        // back.
        settings.setSecret("SECURITY", "PASSWORD", password, cipher_);
        return settings;
    }

    // Static because GoogleTest builds a new fixture object for each test, and the database has to
    // outlive them.
    static test::TestDatabase* db_;
    QTemporaryDir dir_;
    StoredPasswordCipher cipher_{"test key phrase"};
    SessionState state_;
    MysqlSession session_;
};
test::TestDatabase* CheckConnectionTest::db_ = nullptr;

}  // namespace

TEST_F(CheckConnectionTest, opensTheSessionFromTheSettingsFileAndRecordsServerAndDatabase)
{
    const Settings settings = settingsWith(QString::fromStdString(db_->server().password));
    EXPECT_TRUE(checkConnection(session_, settings, &cipher_, state_));
    EXPECT_EQ(state_.dbServerName, QString::fromStdString(db_->server().host));
    EXPECT_EQ(state_.dbName, QString::fromStdString(db_->name()));
    MysqlResult result = session_.query("select database(), @@character_set_client");
    ASSERT_TRUE(result.next());
    EXPECT_EQ(std::string(result.data(0), result.size(0)), db_->name());
    EXPECT_EQ(std::string(result.data(1), result.size(1)), "tis620");
}

TEST_F(CheckConnectionTest, aWrongPasswordFailsSilentlyAndTheNextStatementShowsTheServersText)
{
    const Settings settings = settingsWith("not the password");
    EXPECT_FALSE(checkConnection(session_, settings, &cipher_, state_));
    // The database name is recorded although the login failed, so a filled dbName does not prove
    // that a connection exists.
    EXPECT_EQ(state_.dbName, QString::fromStdString(db_->name()));
    try {
        session_.execute("select 1");
        // Without this, a statement that did not throw would skip the checks in the handler and
        // the test would pass.
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), ER_ACCESS_DENIED_ERROR);
        EXPECT_TRUE(e.message().startsWith("Access denied for user")) << e.message().toStdString();
    }
}

TEST_F(CheckConnectionTest, aPasswordThatCannotBeDecipheredIsEmpty)
{
    Settings settings = settingsWith("x");
    settings.setValue("SECURITY", "PASSWORD", "not base64 at all ***");
    EXPECT_EQ(mysqlParamsFromSettings(settings, &cipher_).password, "");
    // The stored password is valid here; the missing cipher alone makes it empty, as the next line
    // shows by reading the same password with one.
    EXPECT_EQ(mysqlParamsFromSettings(settingsWith("secret"), nullptr).password, "");
    EXPECT_EQ(mysqlParamsFromSettings(settingsWith("secret"), &cipher_).password, "secret");
}

TEST_F(CheckConnectionTest, reopeningReplacesAnOpenConnection)
{
    const Settings settings = settingsWith(QString::fromStdString(db_->server().password));
    ASSERT_TRUE(checkConnection(session_, settings, &cipher_, state_));
    // A user variable lives only as long as its server connection, so finding null afterwards
    // shows that the second call really opened a new one.
    session_.execute("set @kept = 1");
    ASSERT_TRUE(checkConnection(session_, settings, &cipher_, state_));
    MysqlResult result = session_.query("select @kept");
    ASSERT_TRUE(result.next());
    EXPECT_TRUE(result.isNull(0));
}
