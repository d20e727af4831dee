/*
 * Tests two repairs that write straight to the database: raising the serial counters to the keys
 * in use, and setting a user's password digest. Each test prepares or changes rows and then reads
 * them back with plain SQL, so the check does not depend on the code being tested.
 */
#include "core/app/PasswordRepair.h"
#include "core/app/SerialRepair.h"

#include "AppFixture.h"

using namespace orvane;
using namespace orvane::test;

namespace {

class RepairTest : public AppTest {
protected:
    // The base class must run first, because it provides workspace_ and db_. The repairs need an
    // open connection, which is made here without a sign-in.
    void SetUp() override
    {
        AppTest::SetUp();
        workspace_->mysql().open(mysqlParamsOf(*db_));
    }
};

}  // namespace

// A counter above the largest key holds keys other workstations have drawn
// for documents not saved yet: the repair only ever raises counters.
TEST_F(RepairTest, updateSerialRaisesTheFourCountersToTheLargestKeyAndNeverLowersThem)
{
    // The rows cover four cases: 90 over an empty table stays 90, 3 with a largest key of 41
    // becomes 41, null over an empty table becomes 1, and 5 over an empty table stays 5.
    db_->runSql(
        "create table if not exists ds_subrequisition_detail (ds_subrequisition_detail_id int primary key);\n"
        "create table if not exists ds_substockin (ds_substockin_id int primary key);\n"
        "create table if not exists ds_substockin_detail (ds_substockin_detail_id int primary key);\n"
        "create table if not exists ds_subrequisition (ds_subrequisition_id int primary key);\n"
        "insert into ds_substockin values (7), (41);\n"
        "replace into serial (name, serial_no) values ('ds_subrequisition_detail_id', 90), "
        "('ds_substockin_id', 3), ('ds_substockin_detail_id', null), ('ds_subrequisition_id', 5);\n");
    repairSubStockSerials(workspace_->local());
    EXPECT_EQ(
        scalar("select group_concat(concat(name, '=', serial_no) order by name) from serial where name in "
               "('ds_subrequisition_detail_id', 'ds_substockin_id', 'ds_substockin_detail_id', "
               "'ds_subrequisition_id')"),
        "ds_subrequisition_detail_id=90,ds_subrequisition_id=5,ds_substockin_detail_id=1,ds_substockin_id="
        "41");
    // The counter holds the last number given out, so the next one drawn after 5 is 6.
    EXPECT_EQ(workspace_->local().serialNumber("ds_subrequisition_id"), 6);
}

TEST_F(RepairTest, passwordRepairWritesOnlyTheDigestInTheChosenLetterCase)
{
    PasswordRepair lower(workspace_->local(), ui_, false);
    lower.reload();
    EXPECT_EQ(lower.users().rowCount(), 2);
    // The blanks around the password are dropped before the digest is made, but the one inside
    // stays.
    lower.setPassword("nurse", "  new pass ");
    EXPECT_EQ(scalar("select passweb from opduser where loginname = 'nurse'"),
              scalar("select md5('new pass')"));
    EXPECT_EQ(scalar("select name from opduser where loginname = 'nurse'"), "พยาบาล ทดสอบ");

    PasswordRepair upper(workspace_->local(), ui_, true);
    upper.setPassword("nurse", "x");
    EXPECT_EQ(scalar("select passweb from opduser where loginname = 'nurse'"),
              scalar("select upper(md5('x'))"));
    // One message for each setPassword; reload shows none.
    EXPECT_EQ(ui_.messages, (QStringList{"Done !!!", "Done !!!"}));
}
