/*
 * Checks how a right is looked up in a user's rights text, what happens when there are no users,
 * and what a check leaves behind. Each test starts with empty user and right tables, adds the
 * users it needs, and sets the login in the session state before asking. The same session state
 * then holds the name of the right last checked, which the denial message shows.
 */
#include "SourceFixture.h"

#include "core/source/AccessRights.h"
#include "core/util/SessionState.h"

#include "ScriptedUi.h"

using namespace orvane;
using orvane::test::SourceTest;

namespace {

class AccessRightsTest : public SourceTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, before source_ is used. Emptying both tables keeps users
        // and registered rights of one test out of the next.
        SourceTest::SetUp();
        source_.getDataSet("delete from opduser");
        source_.getDataSet("delete from accessoperation");
    }
    void addUser(const QString& login, const QVariant& rights)
    {
        // The rights are bound as a parameter, so an invalid QVariant is stored as null and not as
        // text.
        source_.getDataSet("insert into opduser (loginname, accessright) values (?, ?)", {login, rights});
    }
    bool check(const QString& login, const QString& right)
    {
        session_state_.currentLoginName = login;
        return rights_.checkAccessRight(right);
    }

    // Declared before rights_, which is built with it and sees each later change of the login.
    SessionState session_state_;
    AccessRights rights_{source_, session_state_};
};

}  // namespace

TEST_F(AccessRightsTest, theRightOrAdminAnywhereInTheRightsTextGrantsIt)
{
    addUser("stock", "[][DS_STOCKIN]");
    addUser("admin", "[][ADMIN]");
    addUser("nobody", "");
    addUser("nulls", QVariant());
    addUser("lower", "[ds_stockin]");
    addUser("partial", "[DS_STOCKIN_VIEW]");
    addUser("other", "[DS_STOCK_OUT]");
    // The right is looked for as a plain piece of text, ignoring case: DS_STOCKIN is found inside
    // DS_STOCKIN_VIEW and so is granted, but not inside DS_STOCK_OUT. A login without a row is
    // refused here because other users exist.
    const struct {
        const char* login;
        const char* right;
        bool granted;
    } cases[] = {
        {"stock", "DS_STOCKIN", true},  {"stock", "ds_stockin", true},    {"stock", "DS_STOCK_OUT", false},
        {"admin", "DS_STOCKIN", true},  {"admin", "ADMIN", true},         {"nobody", "DS_STOCKIN", false},
        {"nulls", "DS_STOCKIN", false}, {"lower", "DS_STOCKIN", true},    {"partial", "DS_STOCKIN", true},
        {"other", "DS_STOCKIN", false}, {"missing", "DS_STOCKIN", false}, {"stock", "ADMIN", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(check(c.login, c.right), c.granted) << c.login << " " << c.right;
}

TEST_F(AccessRightsTest, aDatabaseWithoutUsersGrantsEveryRight)
{
    // No user is added, so the table emptied by SetUp stays empty, and even an empty login gets
    // the ADMIN right.
    EXPECT_TRUE(check("anyone", "DS_STOCKIN"));
    EXPECT_TRUE(check("", "ADMIN"));
}

TEST_F(AccessRightsTest, everyCheckedRightIsRegisteredOnceEvenWhenTheCheckFails)
{
    addUser("nobody", "");
    // The same refused check is made twice; the single row found afterwards shows that the second
    // one did not register the right again.
    EXPECT_FALSE(check("nobody", "DS_STOCK_ADJUST"));
    EXPECT_FALSE(check("nobody", "DS_STOCK_ADJUST"));
    const RecordSet rs = source_.getDataSet("select accessname, rightname from accessoperation");
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.valueAt(0, 0).toString(), "Access_DS_STOCK_ADJUST");
    EXPECT_EQ(rs.valueAt(0, 1).toString(), "DS_STOCK_ADJUST");
}

TEST_F(AccessRightsTest, theDenialNamesTheRightLastChecked)
{
    addUser("nobody", "");
    // The answer is ignored, as the check is made for its side effect: it records the right that
    // showAccessDenied reads.
    check("nobody", "DS_MAIN_STOCK");
    EXPECT_EQ(session_state_.lastAccessRight, "DS_MAIN_STOCK");
    test::ScriptedUi ui;
    rights_.showAccessDenied(ui);
    EXPECT_EQ(ui.messages, QStringList({"Access denied\nDS_MAIN_STOCK"}));
}
