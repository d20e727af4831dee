/*
 * Checks which commands the guard lets through for a given user, and what it says or asks when it
 * does not. A test sets the login name in the session, looks a command up by id and passes it to
 * the workspace's guard, then reads the scripted UI for the message or the passcode question. The
 * rights come from the users that the base fixture inserts.
 */
#include "core/app/CommandGuard.h"
#include "core/app/MainCommand.h"

#include "AppFixture.h"

#include <map>

using namespace orvane;
using namespace orvane::test;

namespace {

class CommandGuardTest : public AppTest {
protected:
    // Sets the name alone, with no password check; the guard needs nothing more to look up the
    // user's rights.
    void signInAs(const QString& login) { workspace_->session().currentLoginName = login; }
    bool run(const char* id)
    {
        const MainCommand* command = findMainCommand(id);
        EXPECT_NE(command, nullptr) << id;
        return workspace_->guard().allows(*command);
    }
    void SetUp() override
    {
        // The base goes first since it creates workspace_ and writes its settings. The connection
        // is opened here because the base leaves it closed, and the guard needs it to read the
        // rights.
        AppTest::SetUp();
        workspace_->mysql().open(mysqlParamsOf(*db_));
    }
};

}  // namespace

TEST_F(CommandGuardTest, aUserWithoutTheRightIsDeniedAndTheRightIsRegistered)
{
    signInAs("nurse");
    EXPECT_FALSE(run("DwSubStockOut"));  // "จ่ายออก" is for ADMIN
    EXPECT_EQ(ui_.messages, QStringList{"Access denied\nADMIN"});

    ui_.messages.clear();
    EXPECT_FALSE(run("SubStockOut"));  // "จ่ายสินค้าออก", DS_SUBSTOCK_OUT
    EXPECT_EQ(ui_.messages, QStringList{"Access denied\nDS_SUBSTOCK_OUT"});
    // A refusal also records the right in accessoperation, under its name with "Access_" in front.
    // The row is read over a second connection, so it has truly reached the server.
    EXPECT_EQ(scalar("select accessname from accessoperation where rightname = 'DS_SUBSTOCK_OUT'"),
              "Access_DS_SUBSTOCK_OUT");
}

TEST_F(CommandGuardTest, theRightItselfOrAdminLetsTheCommandRun)
{
    signInAs("nurse");
    EXPECT_TRUE(run("DwPrList"));  // DS_SUBSTOCKIN
    signInAs("boss");
    EXPECT_TRUE(run("DwSubStockOut"));
    // The boss holds ADMIN alone, yet passes a command that asks for DS_STOCKIN: ADMIN stands in
    // for the other rights.
    EXPECT_TRUE(run("StockInList"));
    EXPECT_TRUE(run("ExpireAlert"));  // unguarded
    EXPECT_TRUE(ui_.messages.isEmpty());
}

TEST_F(CommandGuardTest, passcodeCommandsAskForThePasscode)
{
    // Answers are used up in order, one per prompt: a cancel, a wrong passcode, then the right
    // one. No user is signed in here, so the outcome rests on the passcode alone.
    ui_.inputAnswers = {std::nullopt, QStringLiteral("1357"), QString::fromLatin1(kPasscode)};
    EXPECT_FALSE(run("DwSqlTool"));  // cancelled: nothing, no message
    EXPECT_TRUE(ui_.messages.isEmpty());
    EXPECT_FALSE(run("DwSqlTool"));
    EXPECT_EQ(ui_.messages, QStringList{"invalid passcode"});
    EXPECT_TRUE(run("DwReportDesigner"));
    // Three prompts for three calls: a passcode once accepted or refused is not carried over to
    // the next call.
    EXPECT_EQ(ui_.questions, (QStringList{"passcode", "passcode", "passcode"}));
}

TEST_F(CommandGuardTest, theOnlineDesignerAsksForThePasscodeOnlyAfterTheAdminCheck)
{
    signInAs("nurse");
    EXPECT_FALSE(run("DwReportDesignerAdmin"));
    // The right is checked first, so a user who lacks it is never prompted.
    EXPECT_TRUE(ui_.questions.isEmpty());
    EXPECT_EQ(ui_.messages, QStringList{"Access denied\nADMIN"});

    signInAs("boss");
    ui_.inputAnswers = {QString::fromLatin1(kPasscode)};
    EXPECT_TRUE(run("DwReportDesignerAdmin"));
}

// Each command's guard as the main window's command list gives it, seen by a
// user holding DS_SUBSTOCKIN alone who cancels every passcode prompt: "" runs,
// "passcode" is asked for the passcode, anything else is the right denied.
// Where the ribbon places a command does not change its guard.
TEST_F(CommandGuardTest, everyCommandKeepsTheGuardOfItsRow)
{
    const std::map<QString, QString> expected = {
        {"DwPrList", ""},
        {"DwSubStockInIncome", "ADMIN"},
        {"DwSubStockInList", "ADMIN"},
        {"DwSubStockOut", "ADMIN"},
        {"DwSummary", "ADMIN"},
        {"DwDrug4PCU", "ADMIN"},
        {"DwProductConfig", "ADMIN"},
        {"StockInList", "DS_STOCKIN"},
        {"StockOut", "DS_STOCK_OUT"},
        {"DwHospitalRequisition", "DS_STOCK_OUT"},
        {"StockAdjust", "DS_STOCK_ADJUST"},
        {"ProductList", "DS_MAIN_STOCK"},
        {"ExpireAlert", ""},
        {"ProductConfig", "ADMIN"},
        {"SubStockInList", ""},
        {"SubStockOut", "DS_SUBSTOCK_OUT"},
        {"ProductSubList", "DS_MAIN_SUBSTOCK"},
        {"SummaryCheckPoint", ""},
        {"PermissionSubStock", "ADMIN"},
        {"DwReport", "ADMIN"},
        {"Report", ""},
        {"ReportDesigner", "ADMIN"},
        {"DwReportDesignerAdmin", "ADMIN"},
        {"DrugCatalog", ""},
        {"SksCsv", ""},
        {"SksExport", ""},
        {"CheckCIDFound", ""},
        {"Pttype", "ADMIN"},
        {"ScriptCenter", "ADMIN"},
        {"SqlTrace", "ADMIN"},
        {"SqlQuery", "QA"},
        {"PasswordFix", "ADMIN"},
        {"UpgradeStructure", "ADMIN"},
        {"UpdateSerial", ""},
        {"Theme", ""},
        {"VersionUpdate", ""},
        {"Manual", ""},
        {"DwSqlTool", "passcode"},
        {"DwReportDesigner", "passcode"},
    };
    signInAs("nurse");
    std::map<QString, QString> seen;
    for (const MainCommand& command : mainCommands()) {
        ui_.messages.clear();
        ui_.questions.clear();
        // Refilled for each command, so that a prompt is always met with a cancel whatever the
        // previous command used up.
        ui_.inputAnswers = {std::nullopt};
        const bool allowed = workspace_->guard().allows(command);
        QString outcome;
        // Questions are looked at first, because a cancelled prompt also ends in a refusal but
        // leaves no message to read. DwReportDesignerAdmin comes out as "ADMIN", since the nurse
        // is turned away before the prompt.
        if (!ui_.questions.isEmpty())
            outcome = "passcode";
        else if (!allowed)
            outcome = ui_.messages.value(0).section('\n', 1);
        seen[command.id] = outcome;
    }
    // Comparing whole maps also fails when a command is added or removed without changing the
    // table above.
    EXPECT_EQ(seen, expected);
}

TEST(MainCommandTable, everyCommandHasAUniqueIdAndWhatItsGuardNeeds)
{
    QStringList ids;
    for (const MainCommand& command : mainCommands()) {
        EXPECT_FALSE(ids.contains(command.id)) << command.id.toStdString();
        ids << command.id;
        // The guards that check a right must name it and the others must leave the name empty; the
        // comparison below fails in either direction.
        const bool needsName = command.guard == CommandGuardKind::Access ||
                               command.guard == CommandGuardKind::AccessThenPasscode;
        EXPECT_EQ(needsName, !command.accessName.isEmpty()) << command.id.toStdString();
        // A command either opens a window or is an action, never both or neither.
        EXPECT_EQ(command.isAction(), command.window.isEmpty()) << command.id.toStdString();
    }
}
