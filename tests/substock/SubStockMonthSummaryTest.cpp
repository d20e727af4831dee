/*
 * Computes a sub-stock's month from the balance brought forward, the receipts and the HIS
 * dispensing, then saves it and checks who may overwrite it. SetUp gives five items one special
 * case each, so that a wrong figure points to the rule that broke. The later tests build on the
 * same numbers: saved March balances open April, and a locked March must survive both the editor
 * and the command-line tool.
 */
#include "AdminProcess.h"
#include "SubStockFixture.h"

#include "core/util/UserError.h"
#include "stock/SummaryRecord.h"
#include "substock/SubStockMonthSummary.h"
#include "substock/SummaryCheckPointEditor.h"

#include <gtest/gtest.h>

#include <map>

namespace orvane {
namespace {

// March 2567 (2024), the month before it February 2567.
constexpr int kYear = 2567;
// The codes expected below are this year and month followed by the month's last day, 25670331 for
// March.
constexpr int kMonth = 3;

QDateTime march(int day, int hour = 9, int minute = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
}

// Indexes the lines by item code so that checks do not depend on their order. If a code occurred
// twice, the later line would win.
std::map<QString, SubStockSummaryLine> byItem(const std::vector<SubStockSummaryLine>& lines)
{
    std::map<QString, SubStockSummaryLine> result;
    for (const SubStockSummaryLine& l : lines)
        result[l.icode] = l;
    return result;
}

class SubStockMonthSummaryTest : public ::testing::Test {
protected:
    test::LocalDatabase db{true};
    test::SubStockFixture fx{db};

    void SetUp() override
    {
        for (const char* icode : {"A", "B", "C", "D", "E"})
            fx.item(QString::fromLatin1(icode), QStringLiteral("ยา %1").arg(QLatin1String(icode)));
        // A: brought forward 100, received 50, dispensed 30 in the month.
        fx.summary(kYear, 2, {{"A", 100}, {"D", 0}});
        fx.receipt("A", 50, march(3));
        fx.dispensing("A", 20, march(4));
        fx.dispensing("A", 10, march(31, 23, 59));
        // This dispensing and the next miss March by a minute or less on either side. The fixture
        // dates the first one's visit 31 March, so going by the visit instead of the rx time would
        // pull it into the month. The quantity of 99 makes such a slip easy to spot in the total.
        fx.dispensing("A", 99, QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
        fx.dispensing("A", 99, QDateTime(QDate(2024, 2, 29), QTime(23, 59)));
        // B: nothing brought forward, first receipt of 40 on the 10th,
        // dispensed 5 on the 5th (before it) and 8 on the 15th (recorded by
        // visit time only).
        fx.receipt("B", 40, march(10));
        fx.dispensing("B", 5, march(5));
        // With no rx time recorded, the visit time has to decide, and it falls after the receipt
        // on the 10th.
        fx.dispensing("B", 8, march(15), false);
        // C: nothing brought forward or received, yet dispensed.
        fx.dispensing("C", 7, march(6));
        // E: free goods and another department's receipt are not counted.
        fx.receipt("E", 10, march(2), QStringLiteral("L1"), 5);
        // Department 11 receives this, so E keeps 10 received and 10 - 4 = 6 left; counting the
        // free goods would give 11.
        fx.receipt("E", 70, march(2), QStringLiteral("L2"), 0, 11);
        fx.dispensing("E", 4, march(20));
    }
};

TEST_F(SubStockMonthSummaryTest, aMonthBringsForwardReceivesAndDeductsTheDispensing)
{
    SubStockMonthSummary summary(db.source(), kYear, kMonth);
    summary.load();
    summary.recalculate();
    auto lines = byItem(summary.lines());
    // D has no movement in March and is listed all the same, and so is C, whose dispensing is not
    // counted.
    ASSERT_EQ(5u, lines.size());

    struct Expected {
        const char* icode;
        int income, qtyIn, hosxpOut, balance;
    };
    for (const Expected& e :
         {Expected{"A", 100, 50, 30, 120}, Expected{"B", 0, 40, 8, 32}, Expected{"C", 0, 0, 0, 0},
          Expected{"D", 0, 0, 0, 0}, Expected{"E", 0, 10, 4, 6}}) {
        SCOPED_TRACE(e.icode);
        const SubStockSummaryLine& l = lines.at(QString::fromLatin1(e.icode));
        EXPECT_EQ(e.income, l.income);
        EXPECT_EQ(e.qtyIn, l.qtyIn);
        EXPECT_EQ(e.hosxpOut, l.hosxpOut);
        EXPECT_EQ(e.balance, l.balance);
    }
    EXPECT_EQ(QStringLiteral("ยา A , 500 mg tab [A]"), lines.at("A").name);

    // Computed one item at a time, the month comes out the same.
    SubStockMonthSummary stepwise(db.source(), kYear, kMonth);
    stepwise.load();
    recalculateItemByItem(db.source(), kYear, kMonth, stepwise.lines());
    // Comparing the vectors checks the order of the lines as well as their figures.
    EXPECT_EQ(summary.lines(), stepwise.lines());
}

TEST_F(SubStockMonthSummaryTest, savedMonthsCarryOverAndAStartingBalanceStaysWhereNothingComesForward)
{
    SummaryCheckPointEditor first(db.source(), false);
    first.open(kYear, kMonth);
    first.recalculateAndSave(QStringLiteral("somsri"));
    // D was counted by hand at 12 in March; February's 0 does not replace it.
    db.source().getDataSet(
        "update ds_substock_summary_detail set income=12 where icode=\"D\" and "
        "substock_summary_code=\"25670331\"");
    // A fresh editor reads the saved 12 back from the table; the recalculation then keeps it as
    // income and, without movement, as balance.
    SummaryCheckPointEditor again(db.source(), false);
    again.open(kYear, kMonth);
    again.recalculateAndSave(QStringLiteral("somsri"));
    EXPECT_EQ(12, byItem(again.summary().lines()).at("D").balance);

    // April brings March's balances forward: A's 120, B's 32, D's 12.
    fx.dispensing("A", 20, QDateTime(QDate(2024, 4, 2), QTime(10, 0)));
    SummaryCheckPointEditor next(db.source(), false);
    next.open(kYear, 4);
    next.recalculateAndSave(QStringLiteral("somsri"));
    const auto lines = byItem(next.summary().lines());
    EXPECT_EQ(120, lines.at("A").income);
    // The 99 dispensed at midnight on 1 April, left out of March, turns up here: 120 - 119 leaves
    // 1.
    EXPECT_EQ(99 + 20, lines.at("A").hosxpOut);  // the first of April counts in April
    EXPECT_EQ(1, lines.at("A").balance);
    EXPECT_EQ(32, lines.at("B").income);
    EXPECT_EQ(12, lines.at("D").income);
    EXPECT_EQ(QStringLiteral("25670430"), next.code());
    EXPECT_EQ(5, db.source().sqlInteger("select count(*) from ds_substock_summary_detail "
                                        "where substock_summary_code=\"25670430\" and department_id=1"));
}

TEST_F(SubStockMonthSummaryTest, aLockedMonthIsChangedOnlyByAnAdministratorAndTheCheckIsAtTheSave)
{
    SummaryCheckPointEditor february(db.source(), false);
    february.open(kYear, 2);
    // 2567 is 2024, a leap year, so the code ends in 29. The fixture stored its February under
    // 25670228, and that summary is still the one March brings forward.
    EXPECT_EQ(QStringLiteral("25670229"), february.code());
    EXPECT_EQ(QDate(2024, 2, 29), february.dateSummary());

    SummaryCheckPointEditor user(db.source(), false);
    user.open(kYear, kMonth);
    // Saved without a recalculation, March's balances are 0, which later shows whether a refused
    // save wrote anything.
    user.save(QStringLiteral("somsri"));
    // Another workstation locks the month while this editor is open.
    ASSERT_TRUE(
        monthsummary::setLock(db.source(), QStringLiteral("25670331"), 1, true, QStringLiteral("admin")));
    user.summary().recalculate();
    // A plain EXPECT_THROW would not let the message be compared, hence the try block; FAIL ends
    // the test if nothing is thrown.
    try {
        user.save(QStringLiteral("somsri"));
        FAIL() << "a locked month was saved";
    } catch (const UserError& e) {
        EXPECT_EQ(monthsummary::kLocked, e.message());
    }
    EXPECT_THROW(user.remove(QStringLiteral("somsri")), UserError);
    // The recalculated balances sum to 158, so 0 means that neither the save nor the removal let
    // them through.
    EXPECT_EQ(0, db.source().sqlInteger("select ifnull(sum(balance),0) from ds_substock_summary_detail "
                                        "where substock_summary_code=\"25670331\""));
    EXPECT_EQ(QStringLiteral("Y"), monthsummary::lockFlag(db.source(), QStringLiteral("25670331"), 1));

    SummaryCheckPointEditor admin(db.source(), true);
    admin.open(kYear, kMonth);
    EXPECT_TRUE(admin.locked());
    admin.recalculateAndSave(QStringLiteral("admin"));
    // A, B and E make up the sum, as C and D end at 0. The administrator's save leaves the lock in
    // place.
    EXPECT_EQ(120 + 32 + 6, db.source().sqlInteger("select sum(balance) from ds_substock_summary_detail "
                                                   "where substock_summary_code=\"25670331\""));
    EXPECT_EQ(QStringLiteral("Y"), monthsummary::lockFlag(db.source(), QStringLiteral("25670331"), 1));
}

// A scheduled month end: orvane-admin saves the month as the editor does and
// leaves a locked month alone.
TEST_F(SubStockMonthSummaryTest, orvaneAdminSavesTheMonthAndRefusesALockedOne)
{
    // The tool runs as a process of its own and gets the connection parameters, so it works on the
    // same database as the test.
    test::AdminProcess admin(db.params());
    const auto done = admin.run({"summary", "local", "--month", "2567-03"});
    ASSERT_EQ(0, done.exitCode) << done.err.toStdString();
    EXPECT_TRUE(done.out.contains(QStringLiteral("25670331"))) << done.out.toStdString();
    SummaryCheckPointEditor saved(db.source(), false);
    saved.open(kYear, kMonth);
    auto lines = byItem(saved.summary().lines());
    EXPECT_EQ(120, lines.at("A").balance);
    EXPECT_EQ(32, lines.at("B").balance);
    EXPECT_EQ(QStringLiteral("orvane-admin"),
              db.source().sqlString("select staff from ds_substock_summary "
                                    "where substock_summary_code=\"25670331\""));

    ASSERT_TRUE(
        monthsummary::setLock(db.source(), QStringLiteral("25670331"), 1, true, QStringLiteral("admin")));
    // Zeroing every saved balance first means that a single line written by the refused run would
    // show in the sum.
    db.source().getDataSet("update ds_substock_summary_detail set balance=0");
    const auto refused = admin.run({"summary", "local", "--month", "2567-03"});
    EXPECT_NE(0, refused.exitCode);
    EXPECT_TRUE(refused.err.contains(monthsummary::kLocked)) << refused.err.toStdString();
    EXPECT_EQ(0, db.source().sqlInteger("select sum(balance) from ds_substock_summary_detail"));
}

}  // namespace
}  // namespace orvane
