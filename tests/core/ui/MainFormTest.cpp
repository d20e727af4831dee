/*
 * Checks how the main window opens, reuses and closes its working windows, and how it guards
 * commands with a passcode. A command or window name leads to a factory in the WindowRegistry,
 * whose widget becomes a child of the MDI area; a factory that returns null opens nothing.
 * ScriptedUi stands in for the person: it hands out the prepared inputAnswers in order and records
 * questions and messages, so a test sets the answers first and reads the records afterwards.
 */
#include "core/app/Workspace.h"
#include "core/ui/DebugWindowForm.h"
#include "core/ui/MainForm.h"
#include "core/ui/Ribbon.h"
#include "core/ui/WindowRegistry.h"
#include "core/util/TextHelpers.h"

#include "ScriptedUi.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>

using namespace orvane;

namespace {

// A main window on a settings folder of its own, with two working windows
// registered: a list window and a modal one. No database is needed.
class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::testApp();
        Settings deploy(dir_.filePath("orvane-deploy.ini"));
        deploy.setValue("DEPLOYMENT", "SETTINGS_KEY_PHRASE", "main form test");
        // The settings hold only a hash of the passcode. The tests below answer 97531 to get
        // through and 1111 to be refused.
        deploy.setValue("DEPLOYMENT", "TOOL_PASSCODE_HASH", DeploymentSettings::hashToolPasscode("97531"));
        workspace_ =
            std::make_unique<Workspace>(Settings(dir_.filePath("ORVANE-WIN32.ini")),
                                        DeploymentSettings::load(dir_.filePath("orvane-deploy.ini")), ui_);
        windows_.add(
            "DwPrListForm",
            [this](Workspace&, QWidget* parent) {
                // Counts the runs of the factory, which tells a window brought forward from one
                // built again.
                ++made_;
                return new QLabel("requisitions", parent);
            },
            WindowReach::DataCentre);
        windows_.add("ExpireAlertForm",
                     [](Workspace&, QWidget* parent) { return new QLabel("expiry", parent); });
        form_ = std::make_unique<MainForm>(*workspace_, windows_, ui_);
        // Has to come before show(), so that showing the window starts no sign-in that would wait
        // for a person.
        form_->setLoginOnShow(false);
        form_->show();
    }

    int childCount() const { return int(form_->mdiArea()->subWindowList().size()); }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // form goes before the registry, the workspace and the scripted user interface it works with,
    // and the folder goes last.
    QTemporaryDir dir_;
    test::ScriptedUi ui_;
    std::unique_ptr<Workspace> workspace_;
    WindowRegistry windows_;
    std::unique_ptr<MainForm> form_;
    int made_ = 0;
};

}  // namespace

TEST_F(MainFormTest, opensOneInstancePerWindowClassMaximisedAndBroughtForward)
{
    QWidget* first = form_->openWindow("DwPrListForm");
    ASSERT_NE(first, nullptr);
    form_->openWindow("ExpireAlertForm");
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(first->parentWidget());
    ASSERT_NE(sub, nullptr);
    // The list window is now both minimised and behind the expiry window, so opening it again has
    // to restore its size and make it active.
    sub->showMinimized();
    QWidget* again = form_->openWindow("DwPrListForm");
    EXPECT_EQ(again, first);
    EXPECT_EQ(made_, 1);
    EXPECT_EQ(childCount(), 2);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(form_->mdiArea()->activeSubWindow(), sub);
}

TEST_F(MainFormTest, theHomePageComesBackOnlyWhenTheLastChildWindowCloses)
{
    QWidget* list = form_->openWindow("DwPrListForm");
    QWidget* expiry = form_->openWindow("ExpireAlertForm");
    EXPECT_FALSE(form_->isHomePageVisible());
    // Deleting the subwindow removes it and the page inside it at once, with no deferred deletion
    // to wait for.
    delete list->parentWidget();
    EXPECT_FALSE(form_->isHomePageVisible());
    delete expiry->parentWidget();
    EXPECT_TRUE(form_->isHomePageVisible());
    form_->openTraceWindow()->close();
    QApplication::processEvents();
    EXPECT_FALSE(form_->isHomePageVisible());  // a window other than a child leaves it hidden
}

TEST_F(MainFormTest, dataCentreWindowsCloseBeforeANewSignIn)
{
    form_->openWindow("DwPrListForm");
    form_->openWindow("ExpireAlertForm");
    // The login window is modal and loginSequence does not return while it is open. The timer is
    // therefore set beforehand and fires inside the dialog's own event loop, where it closes the
    // dialog.
    QTimer::singleShot(0, form_.get(), [] {
        if (QWidget* login = QApplication::activeModalWidget())
            login->close();
    });
    form_->loginSequence();
    // Windows marked for later deletion are still there until this event is delivered, and a test
    // without a running event loop has to send it itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(childCount(), 1);
    // The requisitions window was registered with WindowReach::DataCentre and is gone; the expiry
    // window was registered without it and stays.
    EXPECT_EQ(form_->mdiArea()->subWindowList().first()->widget()->property("orvaneWindow"),
              QStringLiteral("ExpireAlertForm"));
}

TEST_F(MainFormTest, aWindowNotBuiltYetShowsANoticeInsteadOfOpening)
{
    EXPECT_EQ(form_->openWindow("StockInListForm"), nullptr);
    ASSERT_EQ(ui_.messages.size(), 1);
    EXPECT_TRUE(ui_.messages[0].contains("StockInListForm"));
    EXPECT_EQ(childCount(), 0);
}

TEST_F(MainFormTest, aCommandWhoseWindowIsNotBuiltNamesTheCommandWithoutItsAccelerator)
{
    form_->runCommand("DrugCatalog");
    ASSERT_EQ(ui_.messages.size(), 1);
    EXPECT_TRUE(ui_.messages[0].contains("Drug Catalog")) << ui_.messages[0].toStdString();
    EXPECT_FALSE(ui_.messages[0].contains("DrugCatalogForm")) << ui_.messages[0].toStdString();
    // A single ampersand marks the accelerator and is dropped, while a doubled one stands for a
    // real ampersand.
    EXPECT_EQ(captionText("S&QL Query"), "SQL Query");
    EXPECT_EQ(captionText("R&&D"), "R&D");
}

TEST_F(MainFormTest, aWindowThatCannotOpenNowLeavesNoEmptyChild)
{
    // The registry is consulted when a window is opened, so a factory added after the form was
    // built still counts. This one explains itself before it declines, and the exact list of
    // messages below shows that openWindow adds no notice of its own.
    windows_.add("DwReportForm", [this](Workspace&, QWidget*) -> QWidget* {
        ui_.message("DW Not Connect");
        return nullptr;
    });
    EXPECT_EQ(form_->openWindow("DwReportForm"), nullptr);
    EXPECT_EQ(ui_.messages, QStringList{"DW Not Connect"});
    EXPECT_EQ(childCount(), 0);
}

TEST_F(MainFormTest, aFactoryRegisteredUnderACommandServesThatCommandAlone)
{
    QStringList made;
    windows_.add("DwReportDesigner", [&made](Workspace&, QWidget*) -> QWidget* {
        made << "preset";
        return nullptr;  // declines, so that no modal window waits for a person
    });
    // This factory is registered under a window class, the other under the name of a command.
    // DwSqlTool has no factory of its own and falls back on the class it opens.
    windows_.add("DwSQLQueryForm", [&made](Workspace&, QWidget*) -> QWidget* {
        made << "class";
        return nullptr;
    });
    // Each of the two commands asks for the passcode, so the right answer is needed twice.
    ui_.inputAnswers = {QStringLiteral("97531"), QStringLiteral("97531")};
    form_->runCommand("DwReportDesigner");
    form_->runCommand("DwSqlTool");
    EXPECT_EQ(made, (QStringList{"preset", "class"}));
}

// `orvane --show` names a window, not a command: it opens through the guard
// of the command that opens it, and only once someone has signed in.
TEST_F(MainFormTest, aWindowOpenedByNameKeepsItsCommandsGuardAndWaitsForASignIn)
{
    QStringList made;
    windows_.add("DwSQLQueryForm", [&made](Workspace&, QWidget*) -> QWidget* {
        made << "sql tool";
        return nullptr;
    });
    // The first call is cancelled and the second gets a wrong passcode. Only the wrong one earns a
    // message, though both have asked.
    ui_.inputAnswers = {std::nullopt, QStringLiteral("1111")};
    form_->openNamedWindow("DwSQLQueryForm");
    form_->openNamedWindow("DwSQLQueryForm");
    EXPECT_TRUE(made.isEmpty());
    EXPECT_EQ(ui_.questions, (QStringList{"passcode", "passcode"}));
    EXPECT_EQ(ui_.messages, QStringList{"invalid passcode"});

    form_->openAfterSignIn("ExpireAlertForm");
    // Gives an opening that was merely queued the chance to happen, so that the count of 0 means
    // the window is really waiting.
    QApplication::processEvents();
    EXPECT_EQ(childCount(), 0);
}

TEST_F(MainFormTest, passcodeCommandsOpenNothingWhenCancelledOrWrong)
{
    ui_.inputAnswers = {std::nullopt, QStringLiteral("1111")};
    form_->runCommand("DwSqlTool");
    EXPECT_TRUE(ui_.messages.isEmpty());
    form_->runCommand("DwSqlTool");
    EXPECT_EQ(ui_.messages, QStringList{"invalid passcode"});
    // The question comes up for each run of the command: an earlier attempt is not remembered.
    EXPECT_EQ(ui_.questions, (QStringList{"passcode", "passcode"}));
}

TEST_F(MainFormTest, statusBarItemsStartWithTheirInitialTextsAndTheRibbonCollapsed)
{
    EXPECT_EQ(form_->windowTitle(), ":: ORVANE ::");
    // The texts are compared as an ordered list, so moving an item breaks this as surely as
    // rewording it.
    EXPECT_EQ(form_->status().texts(), (QStringList{"Idle :", "- - -", "ENG", "HIS", "user", "Not Connect",
                                                    "IP:PORT", "00", "Version"}));
    EXPECT_TRUE(form_->ribbon()->isCollapsed());
}

TEST_F(MainFormTest, theTraceWindowShowsNewestLinesFirstAndSavesThem)
{
    DebugWindowForm* trace = form_->openTraceWindow();
    // A second call returns the window that is already there, so the lines stay in one place.
    EXPECT_EQ(form_->openTraceWindow(), trace);
    trace->addLine("MySQL:20240131 08:05:09.042:select 1");
    trace->addLine("MySQL:20240131 08:05:10.001:select 2");
    EXPECT_EQ(trace->lines(),
              (QStringList{"MySQL:20240131 08:05:10.001:select 2", "MySQL:20240131 08:05:09.042:select 1"}));
    const QString path = trace->saveToFile(dir_.path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file keeps the order of the window, newest first, and ends each line with a line feed,
    // the last one included.
    EXPECT_EQ(file.readAll(), "MySQL:20240131 08:05:10.001:select 2\nMySQL:20240131 08:05:09.042:select 1\n");
    EXPECT_TRUE(path.endsWith("dq_sql_trace.txt"));

    // A program folder that cannot be written: the file goes to the next folder.
    QTemporaryDir documents;
    const QString fallback = trace->saveToFirstWritable({dir_.filePath("missing/folder"), documents.path()});
    EXPECT_EQ(QDir(documents.path()).filePath("dq_sql_trace.txt"), fallback);
    EXPECT_TRUE(QFile::exists(fallback));
    // With no writable folder left in the list, the failure is thrown to the caller and not passed
    // over in silence.
    EXPECT_THROW(trace->saveToFirstWritable({dir_.filePath("missing/folder")}), std::runtime_error);
}
