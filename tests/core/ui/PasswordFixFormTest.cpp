#include "core/app/Workspace.h"
#include "core/ui/CoreWindows.h"
#include "core/ui/WindowRegistry.h"

#include "ScriptedUi.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

using namespace orvane;

namespace {

QString env(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    return QString::fromLocal8Bit(v && *v ? v : fallback);
}

}  // namespace

// With the HIS name "POSTGRESQL" the users and the new digest are those of
// the Hospital OS database, reached through the PostgreSQL session; the
// digest stays lower-case whatever USE_HOSXP_V4 says.
TEST(PasswordFixForm, onHospitalOsTheRepairGoesThroughThePostgresSession)
{
    test::testApp();
    QTemporaryDir dir;
    test::ScriptedUi ui;
    Settings deploy(dir.filePath("orvane-deploy.ini"));
    deploy.setValue("DEPLOYMENT", "SETTINGS_KEY_PHRASE", "password fix test");
    Settings settings(dir.filePath("ORVANE-WIN32.ini"));
    settings.setValue("SECURITY", "HIS_NAME", "POSTGRESQL");
    settings.setValue("Q", "USE_HOSXP_V4", "Y");
    Workspace workspace(settings, DeploymentSettings::load(dir.filePath("orvane-deploy.ini")), ui);
    ASSERT_EQ(workspace.hisName(), "POSTGRESQL");
    ASSERT_TRUE(workspace.pg().openMain(
        {env("ORVANE_PG_HOST", "127.0.0.1"), env("ORVANE_PG_PORT", "55432").toUInt(), "postgres",
         env("ORVANE_PG_USER", "orvane"), env("ORVANE_PG_PASSWORD", "orvane-dev")}));
    workspace.pg().getDataSet(
        "create temp table opduser (loginname text primary key, name text, passweb text)");
    workspace.pg().getDataSet("insert into opduser values ('hosos', 'ผู้ใช้', 'x'), ('other', 'อื่น', 'y')");

    WindowRegistry windows;
    registerCoreWindows(windows);
    std::unique_ptr<QWidget> form((*windows.find("PasswordFixForm"))(workspace, nullptr));
    ASSERT_NE(form, nullptr);
    const auto edits = form->findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 2);
    EXPECT_EQ(edits[0]->text(), "hosos");  // the first user of the list, selected
    edits[1]->setText(" nuevo ");
    for (QPushButton* button : form->findChildren<QPushButton*>()) {
        if (button->text() == "Update Password")
            button->click();
    }
    EXPECT_EQ(ui.messages, QStringList{"Done !!!"});
    EXPECT_EQ(workspace.pg()
                  .getDataSet("select passweb = md5('nuevo') from opduser where loginname = 'hosos'")
                  .text(0, 0),
              "t");
    EXPECT_EQ(workspace.pg().getDataSet("select passweb from opduser where loginname = 'other'").text(0, 0),
              "y");
}
