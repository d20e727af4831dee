#include "core/app/CommandGuard.h"
#include "core/app/MainCommand.h"

#include "AppFixture.h"

using namespace orvane;
using namespace orvane::test;

namespace {

class CommandGuardTest : public AppTest {
protected:
    void signInAs(const QString& login) { workspace_->session().currentLoginName = login; }
    bool run(const char* id)
    {
        const MainCommand* command = findMainCommand(id);
        EXPECT_NE(command, nullptr) << id;
        return workspace_->guard().allows(*command);
    }
    void SetUp() override
    {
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
    EXPECT_EQ(scalar("select accessname from accessoperation where rightname = 'DS_SUBSTOCK_OUT'"),
              "Access_DS_SUBSTOCK_OUT");
}

TEST_F(CommandGuardTest, theRightItselfOrAdminLetsTheCommandRun)
{
    signInAs("nurse");
    EXPECT_TRUE(run("DwPrList"));  // DS_SUBSTOCKIN
    signInAs("boss");
    EXPECT_TRUE(run("DwSubStockOut"));
    EXPECT_TRUE(run("StockInList"));
    EXPECT_TRUE(run("ExpireAlert"));  // unguarded
    EXPECT_TRUE(ui_.messages.isEmpty());
}

TEST_F(CommandGuardTest, passcodeCommandsAskForThePasscode)
{
    ui_.inputAnswers = {std::nullopt, QStringLiteral("1357"), QString::fromLatin1(kPasscode)};
    EXPECT_FALSE(run("DwSqlTool"));  // cancelled: nothing, no message
    EXPECT_TRUE(ui_.messages.isEmpty());
    EXPECT_FALSE(run("DwSqlTool"));
    EXPECT_EQ(ui_.messages, QStringList{"invalid passcode"});
    EXPECT_TRUE(run("DwReportDesigner"));
    EXPECT_EQ(ui_.questions, (QStringList{"passcode", "passcode", "passcode"}));
}

TEST_F(CommandGuardTest, theOnlineDesignerAsksForThePasscodeOnlyAfterTheAdminCheck)
{
    signInAs("nurse");
    EXPECT_FALSE(run("DwReportDesignerAdmin"));
    EXPECT_TRUE(ui_.questions.isEmpty());
    EXPECT_EQ(ui_.messages, QStringList{"Access denied\nADMIN"});

    signInAs("boss");
    ui_.inputAnswers = {QString::fromLatin1(kPasscode)};
    EXPECT_TRUE(run("DwReportDesignerAdmin"));
}

TEST(MainCommandTable, everyCommandHasAUniqueIdAndWhatItsGuardNeeds)
{
    QStringList ids;
    for (const MainCommand& command : mainCommands()) {
        EXPECT_FALSE(ids.contains(command.id)) << command.id.toStdString();
        ids << command.id;
        const bool needsName = command.guard == CommandGuardKind::Access ||
                               command.guard == CommandGuardKind::AccessThenPasscode;
        EXPECT_EQ(needsName, !command.accessName.isEmpty()) << command.id.toStdString();
        EXPECT_EQ(command.isAction(), command.window.isEmpty()) << command.id.toStdString();
    }
}
