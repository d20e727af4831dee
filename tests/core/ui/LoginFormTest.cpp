/*
 * Checks that the login window opens its session without waiting for the web service that reports
 * the newest version. The test holds the service's answer back, looks at the label, then releases
 * the answer and waits for the label to change.
 */
#include "core/app/Workspace.h"
#include "core/ui/LoginForm.h"

#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>
#include <QThread>

#include <future>

using namespace orvane;

namespace {

TEST(LoginForm, theNewestVersionIsAskedInTheBackground)
{
    test::testApp();
    test::TestDatabase db("loginform");
    db.runSqlFile(test::sourceDir() / "schema/his/base.sql");
    db.runSqlFile(test::sourceDir() / "schema/his/registers.sql");
    db.runSql(
        "insert into opdconfig (hospitalcode, hospitalname) values ('07801', 'รพ.สต.บ้านทดสอบ');\n"
        "insert into hospcode (hospcode, hosptype, name) values ('07801', 'รพ.สต.', 'บ้านทดสอบ');\n");
    QTemporaryDir dir;
    // Written before the Workspace is built, because DeploymentSettings::load reads this same
    // file.
    Settings deploy(dir.filePath("orvane-deploy.ini"));
    deploy.setValue("DEPLOYMENT", "SETTINGS_KEY_PHRASE", "login form test");
    test::ScriptedUi ui;
    Workspace workspace(Settings(dir.filePath("ORVANE-WIN32.ini")),
                        DeploymentSettings::load(dir.filePath("orvane-deploy.ini")), ui);
    const MysqlParams p = test::mysqlParamsOf(db);
    workspace.settings().setValue("SECURITY", "DB_SERVER", p.host);
    workspace.settings().setValue("SECURITY", "DB_PORT", QString::number(p.port));
    workspace.settings().setValue("SECURITY", "DB_NAME", p.database);
    workspace.settings().setValue("SECURITY", "USERNAME", p.user);
    workspace.settings().setSecret("SECURITY", "PASSWORD", p.password, *workspace.cipher());

    // The web service answers only when the test lets it: a window that
    // waited for it would still be waiting.
    std::promise<void> answer;
    // A shared_future can be copied along with the lambda that captures it; a plain future can
    // only be moved.
    const std::shared_future<void> answered = answer.get_future().share();
    LoginForm::Hooks hooks;
    hooks.currentVersion = [answered] {
        // The limit of one minute lets the test fail instead of hanging if openSession does wait
        // here: it would then return with the version already known, and the check for "--" would
        // not hold.
        answered.wait_for(std::chrono::minutes(1));
        return QStringLiteral("69.12.9.0");
    };
    LoginForm form(workspace, hooks);
    form.openSession();
    ASSERT_EQ(form.currentVersionLabel()->text(), QStringLiteral("Current Version --"))
        << ui.messages.join('\n').toStdString();
    answer.set_value();
    // Polls for about a minute at most, 1200 times 50 ms. Events must be processed by hand, as no
    // event loop runs in this test.
    for (int i = 0; i < 1200 && form.currentVersionLabel()->text().endsWith(u'-'); ++i) {
        QThread::msleep(50);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(form.currentVersionLabel()->text(), QStringLiteral("Current Version 69.12.9.0"));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('\n').toStdString();
}

}  // namespace
