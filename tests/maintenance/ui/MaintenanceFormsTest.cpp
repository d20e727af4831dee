/*
 * Drives the version window and the structure upgrade window as a user would, by clicks and an F4
 * key press, against a real portal process. Each test writes a workstation's deployment settings,
 * builds a form from them and reads the outcome from the form, the scripted ui, the portal or the
 * database. The version form gets callbacks that record the program it wants started and count its
 * requests to close, so no updater is launched and no client ends.
 */
#include "LocalDatabase.h"
#include "PortalProcess.h"
#include "ScriptedUi.h"
#include "TestApp.h"

#include "core/util/DeploymentSettings.h"
#include "maintenance/PackageSignature.h"
#include "maintenance/PublishedSchema.h"
#include "maintenance/ui/UpgradeStructureForm.h"
#include "maintenance/ui/VersionUpdateForm.h"

#include <QCryptographicHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Registered while globals are initialised, so gtest sets it up before the first test. gtest owns
// the object and deletes it; nothing here may do so.
testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new test::WidgetEnvironment);

// The workstation's settings carry this text itself, while the portal is given just its SHA-256
// hash.
const std::string kToken = "maker-publishing-token";

// sendEvent delivers the key directly and returns after it is handled, so callers can check the
// effect at once and the window needs no keyboard focus.
void pressF4(QWidget& window)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
}

// A real orvane-portal that publishes ORVANE 69.12.1.0 and accepts the
// maker's token; the workstation's deployment settings point at it.
class MaintenanceFormsTest : public testing::Test {
protected:
    MaintenanceFormsTest()
    {
        portalFolder.write("versions/ORVANE.version", "69.12.1.0\n");
        // The package name contains a space, so the quotes are needed to keep it one argument when
        // the line is split.
        portalFolder.write("versions/ORVANE.download", "--package \"orvane 69.12.1.0_amd64.deb\"\n");
        const std::string hash =
            QCryptographicHash::hash(QByteArray::fromStdString(kToken), QCryptographicHash::Sha256)
                .toHex()
                .toStdString();
        // The version files are written and the token's hash is known before the portal starts,
        // because its ini text is passed in here.
        portal = std::make_unique<test::PortalProcess>(
            portalFolder, test::portalIni(portalDb, "[publish]\ntoken_sha256 = " + hash + "\n"));
    }

    // Each call overwrites the same ini file and loads it anew. The extra text has no header, so
    // it adds to [DEPLOYMENT].
    DeploymentSettings deployment(const std::string& serviceUrl, const std::string& more = {}) const
    {
        workstation.write("orvane-deploy.ini", "[DEPLOYMENT]\nSERVICE_BASE_URL=" + serviceUrl +
                                                   "\nTOOL_PASSCODE_HASH=" + passcodeHash.toStdString() +
                                                   "\n" + more);
        return DeploymentSettings::load(
            QString::fromStdString((workstation.path() / "orvane-deploy.ini").string()));
    }
    std::string portalUrl() const { return "http://127.0.0.1:" + std::to_string(portal->port()) + "/"; }

    // What the form asked to have started: one entry for each call of the start callback.
    struct Started {
        QString program;
        QStringList arguments;
        QString folder;
    };

    // The running version is a parameter so that a test can make it equal to the portal's or
    // different. The callbacks capture the fixture, so a form must not outlive it.
    std::unique_ptr<VersionUpdateForm> versionForm(const DeploymentSettings& settings, const QString& running)
    {
        return std::make_unique<VersionUpdateForm>(
            settings,
            VersionUpdate::Client{QStringLiteral("ORVANE"), running,
                                  QStringLiteral("/opt/orvane/bin/orvane")},
            ui,
            [this](const QString& program, const QStringList& arguments, const QString& folder) {
                // Returning true tells the form that the updater started, though nothing was run.
                started.push_back({program, arguments, folder});
                return true;
            },
            [this] { ++closed; });
    }

    // The hash goes into each ini file that deployment() writes; the passcode a user must type is
    // "tools".
    const QString passcodeHash = DeploymentSettings::hashToolPasscode(QStringLiteral("tools"));
    test::TempFolder portalFolder;
    test::TempFolder workstation;
    // Declared before portal, which uses it, and so destroyed after it.
    test::TestDatabase portalDb{"p"};
    std::unique_ptr<test::PortalProcess> portal;
    test::ScriptedUi ui;
    std::vector<Started> started;
    int closed = 0;
};

TEST_F(MaintenanceFormsTest, sameVersionLeavesDownloadDisabledAndUpdateHiddenUntilF4)
{
    const DeploymentSettings settings = deployment(portalUrl());
    auto form = versionForm(settings, QStringLiteral("69.12.1.0"));
    EXPECT_EQ(form->currentVersionLabel()->text(), QStringLiteral("69.12.1.0"));
    EXPECT_FALSE(form->downloadButton()->isEnabled());
    // A child of a window that is not shown reports itself as not visible in any case, so the
    // check below means something only after show().
    form->show();
    EXPECT_FALSE(form->updateButton()->isVisible());
    pressF4(*form);
    EXPECT_TRUE(form->updateButton()->isVisible());
    test::keepPicture(*form, QStringLiteral("VersionUpdateForm.png"));
}

TEST_F(MaintenanceFormsTest, differentVersionStartsTheUpdaterWithItsArgumentsAndClosesTheClient)
{
    const DeploymentSettings settings = deployment(portalUrl());
    auto form = versionForm(settings, QStringLiteral("69.12.0.9"));
    ASSERT_TRUE(form->downloadButton()->isEnabled());
    form->downloadButton()->click();
    ASSERT_EQ(started.size(), 1u);
    // The updater is looked for beside the client: /opt/orvane/bin/orvane leads to
    // /opt/orvane/bin/orvane-update, with that folder as its working folder.
    EXPECT_EQ(started[0].program, QStringLiteral("/opt/orvane/bin/orvane-update"));
    // The published line is split into two arguments; the quotes are gone and the space inside the
    // package name is kept.
    EXPECT_EQ(started[0].arguments,
              (QStringList{QStringLiteral("--package"), QStringLiteral("orvane 69.12.1.0_amd64.deb")}));
    EXPECT_EQ(started[0].folder, QStringLiteral("/opt/orvane/bin"));
    // The memo shows the line as published, with its quotes but without the final line break.
    EXPECT_EQ(form->memo()->toPlainText(), QStringLiteral("--package \"orvane 69.12.1.0_amd64.deb\""));
    EXPECT_EQ(closed, 1);
}

TEST_F(MaintenanceFormsTest, unreachableServiceShowsZeroAndTheUpdaterGetsZero)
{
    // The port has to be read before the portal is gone; the settings then point at an address
    // that did work a moment ago.
    const int port = portal->port();
    portal.reset();  // nothing listens there any more
    const DeploymentSettings settings = deployment("http://127.0.0.1:" + std::to_string(port) + "/");
    auto form = versionForm(settings, QStringLiteral("69.12.1.0"));
    EXPECT_EQ(form->currentVersionLabel()->text(), QStringLiteral("0"));
    ASSERT_TRUE(form->downloadButton()->isEnabled());
    form->downloadButton()->click();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].arguments, QStringList{QStringLiteral("0")});
    EXPECT_EQ(closed, 1);
}

TEST_F(MaintenanceFormsTest, updatePublishesTheRunningVersionBehindThePasscodeAndTheToken)
{
    // Each attempt uses a new form of a client that is newer than the portal's version. The
    // passcode is scripted before the click because the click itself asks for it.
    const auto publish = [&](const DeploymentSettings& settings, const QString& passcode) {
        auto form = versionForm(settings, QStringLiteral("69.12.2.0"));
        form->show();
        pressF4(*form);
        ui.inputAnswers = {passcode};
        form->updateButton()->click();
    };
    // The first attempt has the token but a wrong passcode, the second the right passcode but no
    // token. Each lacks one of the two, so neither alone is enough to publish.
    publish(deployment(portalUrl(), "PUBLISH_TOKEN=" + kToken + "\n"), QStringLiteral("wrong"));
    publish(deployment(portalUrl()), QStringLiteral("tools"));  // no token on this machine
    EXPECT_EQ(ui.messages, (QStringList{QStringLiteral("invalid passcode"),
                                        QStringLiteral("Update Error ORVANE : 69.12.2.0")}));
    // Read from the portal's own file, which must still hold what the constructor wrote, line
    // break included.
    EXPECT_EQ(test::readFile(portalFolder.path() / "versions" / "ORVANE.version"), "69.12.1.0\n");

    // Clears the two expected messages, so that the check below speaks for the third attempt
    // alone.
    ui.messages.clear();
    publish(deployment(portalUrl(), "PUBLISH_TOKEN=" + kToken + "\n"), QStringLiteral("tools"));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'\n').toStdString();
    // Asks the portal over HTTP, as a client would, rather than reading the file, so the answer
    // shows that the new version is also served.
    EXPECT_EQ(portal->client().Get("/datacenter/active/getcurrentversion.php?program_name=ORVANE")->body,
              "69.12.2.0");
}

TEST_F(MaintenanceFormsTest, upgradeWindowListsTheProgramsTablesAndUpgradesFromTheService)
{
    test::LocalDatabase db;
    // Leaves the upgrade one table to create and fill, which the memo must mention at the end.
    db.source().getDataSet(QStringLiteral("drop table ds_month"));
    const PackageSignature::KeyPair keys = PackageSignature::newKeyPair();
    const QByteArray zip = publishedPackage(test::sourceDir() / "schema" / "system").zip();
    portalFolder.write("packages/ORVANE_ddl.zip", zip.toStdString());
    portalFolder.write("packages/ORVANE_ddl.zip.sig",
                       PackageSignature::sign(zip, keys.secretKey).toStdString());
    // The form is given the public half of the key that signed the package; with another key the
    // download would be refused.
    const DeploymentSettings settings =
        deployment(portalUrl(), "PACKAGE_PUBLIC_KEY=" + keys.publicKey.toStdString() + "\n");

    UpgradeStructureForm form(db.source(), ui, settings, QStringLiteral("ORVANE"),
                              QString::fromStdString(workstation.path().string()));
    const QList<QPushButton*> buttons = form.findChildren<QPushButton*>();
    // Finds a button by its caption, since the form is searched for its child buttons. A caption
    // that is not there throws, which fails the test with the name instead of clicking a null
    // pointer.
    const auto button = [&](const QString& caption) {
        for (QPushButton* b : buttons)
            if (b->text() == caption)
                return b;
        throw std::runtime_error("no button " + caption.toStdString());
    };
    // The first click fills the list with the ds_ tables; what is listed reaches the database with
    // the save button below.
    button(QStringLiteral("Table like DS"))->click();
    button(QStringLiteral("Table like DS"))->click();  // twice: no duplicates
    button(QStringLiteral("บันทึก"))->click();
    // Counted before the upgrade brings ds_month back, so it matches the tables that existed when
    // the list was filled. Saving the doubled clicks as duplicates would give twice this number.
    const qint64 dsTables = db.source().sqlInteger(
        "select count(*) from information_schema.tables where table_schema = database() and table_name like "
        "'ds\\_%'");
    EXPECT_EQ(db.source().sqlInteger("select count(*) from hosxp_ddl_table where program_name = 'ORVANE'"),
              dsTables);

    // The upgrade asks for confirmation during the click, so the answer must be waiting
    // beforehand.
    ui.confirmAnswers = {true};
    form.upgradeButton()->click();
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Done.")});
    EXPECT_TRUE(form.memo()->toPlainText().contains(QStringLiteral("Import table : ds_month")));
    // The button must be usable again once the upgrade has finished.
    EXPECT_TRUE(form.upgradeButton()->isEnabled());
    test::keepPicture(form, QStringLiteral("UpgradeStructureForm.png"));
}

}  // namespace
}  // namespace orvane
