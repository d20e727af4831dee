/*
 * Base fixture for tests that need a workspace on a real HIS database. The database is created
 * once and shared, while the users, the settings folder, the UI and the workspace are renewed for
 * each test. SetUp leaves the settings pointing at the database but opens no connection; a test
 * that needs one opens it through the workspace.
 */
#pragma once

#include "core/app/Workspace.h"
#include "core/db/MysqlSession.h"

#include "LocalDatabase.h"
#include "ScriptedUi.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace orvane::test {

// One HIS database per suite (base tables and facility names, a unit and
// two users), and per test a fresh settings folder pointing at it with a
// workspace over a scripted UI. The tool passcode is "2468".
class AppTest : public ::testing::Test {
protected:
    static constexpr const char* kPasscode = "2468";

    static void SetUpTestSuite()
    {
        db_ = std::make_unique<TestDatabase>("app");
        db_->runSqlFile(sourceDir() / "schema/his/base.sql");
        db_->runSqlFile(sourceDir() / "schema/his/registers.sql");
        db_->runSql(
            "insert into opdconfig (hospitalcode, hospitalname) values ('07801', 'รพ.สต.บ้านทดสอบ');\n"
            "insert into hospcode (hospcode, hosptype, name) values ('07801', 'รพ.สต.', 'บ้านทดสอบ');\n");
    }
    static void TearDownTestSuite() { db_.reset(); }

    void SetUp() override
    {
        // The table is refilled because the database outlives the test. The nurse's hash is in
        // lower case and the boss's in upper case, so both spellings occur.
        db_->runSql(
            "delete from opduser;\n"
            "insert into opduser (loginname, name, passweb, accessright) values "
            "('nurse', 'พยาบาล ทดสอบ', md5('secret'), '[][DS_SUBSTOCKIN]'), "
            "('boss', 'หัวหน้า', upper(md5('Boss#1')), '[][ADMIN]');\n");
        const QString deployPath = dir_.filePath("orvane-deploy.ini");
        Settings deploy(deployPath);
        deploy.setValue("DEPLOYMENT", "SETTINGS_KEY_PHRASE", "app test phrase");
        deploy.setValue("DEPLOYMENT", "SERVICE_BASE_URL", "http://127.0.0.1:9/");
        deploy.setValue("DEPLOYMENT", "TOOL_PASSCODE_HASH", DeploymentSettings::hashToolPasscode(kPasscode));
        // Keeps a phrase from the environment out of the way of the one in the deployment file.
        qunsetenv("ORVANE_KEY_PHRASE");
        workspace_ = std::make_unique<Workspace>(Settings(dir_.filePath("ORVANE-WIN32.ini")),
                                                 DeploymentSettings::load(deployPath), ui_);
        // Must follow the workspace's creation, as it writes through the workspace's settings and
        // cipher.
        pointSettingsAt(mysqlParamsOf(*db_));
    }

    void pointSettingsAt(const MysqlParams& p)
    {
        Settings& s = workspace_->settings();
        s.setValue("SECURITY", "DB_SERVER", p.host);
        s.setValue("SECURITY", "DB_PORT", QString::number(p.port));
        s.setValue("SECURITY", "DB_NAME", p.database);
        s.setValue("SECURITY", "USERNAME", p.user);
        // Enciphered with the workspace's own cipher so that the same workspace can read it back.
        s.setSecret("SECURITY", "PASSWORD", p.password, *workspace_->cipher());
    }

    // Runs a statement on a connection of the test's own.
    static QString scalar(const QString& sql)
    {
        // A separate session sees what the server holds, whatever the state of the workspace's
        // connection.
        MysqlSession session;
        session.open(mysqlParamsOf(*db_));
        LocalSource source(session);
        return source.sqlString(sql);
    }

    inline static std::unique_ptr<TestDatabase> db_;
    QTemporaryDir dir_;
    ScriptedUi ui_;
    std::unique_ptr<Workspace> workspace_;
};

}  // namespace orvane::test
