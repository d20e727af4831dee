/*
 * Follows one item through a sub-stock's month on a test database: which lots the dispensing used
 * up, what the month's totals come to, and how a count corrects a lot. SetUp writes the same two
 * lots both as sub-stock receipts and as card lines, then adds dispensings, and each test reads
 * that data through a different class. The quantities are small enough to work by hand: 18
 * received, 15 dispensed, 30 brought forward.
 */
#include "CardMovements.h"
#include "ScriptedUi.h"
#include "SubStockFixture.h"

#include "stock/StockCardPosting.h"
#include "substock/OutStockHOSxP.h"
#include "substock/ProductSubList.h"
#include "substock/SubStockAdjust.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

QDateTime march(int day, int hour = 9)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, 0));
}

// Item A in sub-stock 1: lots L1 (8) and L2 (10) on the card in March,
// 30 brought forward from February, dispensings of 4, 6 and 5.
class SubStockCardTest : public ::testing::Test {
protected:
    test::LocalDatabase db{true};
    test::SubStockFixture fx{db};
    test::ScriptedUi ui;
    SessionState session;

    void SetUp() override
    {
        session.currentLoginName = QStringLiteral("somsri");
        fx.item("A", QStringLiteral("ยาเอ"));
        fx.summary(2567, 2, {{"A", 30}});
        const qint64 first = fx.receipt("A", 8, march(2), QStringLiteral("L1"));
        const qint64 second = fx.receipt("A", 10, march(3), QStringLiteral("L2"));
        db.database().runSql(
            "insert into ds_stockin_detail (ds_stockin_detail_id, icode, lot_no, expire_date) values "
            "(501, 'A', 'L1', '2026-01-31'), (502, 'A', 'L2', '2026-06-30');");
        StockCardPosting card(db.source(), CardBook::subStock());
        CardMovement l1 = test::cardReceipt(1, "A", 501, 8, 0, "L1");
        l1.subReceiptLineId = first;
        l1.when = march(2);
        CardMovement l2 = test::cardReceipt(1, "A", 502, 10, 0, "L2");
        l2.subReceiptLineId = second;
        l2.when = march(3);
        // The 50 of this lot must stay out of sub-stock 1's figures; counted by mistake, they
        // would turn 18 into 68.
        CardMovement elsewhere = test::cardReceipt(2, "A", 503, 50, 0, "X9");  // another sub-stock
        card.add(l1);
        card.add(l2);
        card.add(elsewhere);
        card.save();
        fx.dispensing("A", 4, march(5));
        fx.dispensing("A", 6, march(6));
        fx.dispensing("A", 5, march(7));
    }
};

TEST_F(SubStockCardTest, theAllocationViewShowsWhichLotsTheMonthsDispensingUsed)
{
    OutStockHOSxP view(db.source());
    view.show("A", 2567, 3, 1);
    EXPECT_EQ(QStringLiteral("ยาเอ , 500 mg tab [A]"), view.drugName());
    RecordSet& rows = view.rows();
    ASSERT_EQ(3, rows.rowCount());
    const int lot = rows.requireField(u"lot_no");
    const int balance = rows.requireField(u"balance");
    const int expire = rows.requireField(u"date_expire");
    EXPECT_EQ(QStringLiteral("L1"), rows.valueAt(0, lot).toString());
    EXPECT_EQ(QStringLiteral("L1,L2"), rows.valueAt(1, lot).toString());
    EXPECT_EQ(6, rows.valueAt(1, balance).toInt());
    EXPECT_EQ(fx.receiptExpiry(march(3)), rows.valueAt(1, expire).toDate());
    EXPECT_EQ(QStringLiteral("L2"), rows.valueAt(2, lot).toString());
    // 18 on the lots less 15 dispensed.
    EXPECT_EQ(3, view.lotsLeft());
    EXPECT_EQ(QStringLiteral("000000001"), rows.value(u"hn").toString());

    OutStockHOSxP april(db.source());
    april.show("A", 2567, 4, 1);
    EXPECT_EQ(0, april.rows().rowCount());
}

TEST_F(SubStockCardTest, theProductListComputesTheMonthFromSummaryCardAndDispensing)
{
    ProductSubList list(db.source(), ui);
    list.setMonth(2567, 3);
    // The search text has spaces on both sides and still finds the item, so they do not count as
    // part of the name.
    ASSERT_EQ(1, list.show(QStringLiteral(" ยา ")).rowCount());
    list.recomputeAll();
    EXPECT_EQ(30, list.items().value(u"income").toInt());
    EXPECT_EQ(18, list.items().value(u"qty_in").toInt());
    EXPECT_EQ(15, list.items().value(u"qty_hosxp").toInt());
    // 30 brought forward + 18 received - 15 dispensed = 33.
    EXPECT_EQ(33, list.items().value(u"qty_total").toInt());

    list.showCard("A");
    ASSERT_EQ(2, list.card().rowCount());
    EXPECT_EQ(QDate(2026, 1, 31), list.card().value(u"expire_date").toDate());

    EXPECT_EQ(QStringLiteral("256703"), list.stagePrint());
    EXPECT_EQ(33,
              db.source().sqlInteger("select num2 from tempreport where reportname='substockcard_balance'"));

    // April has no saved summary, so May has nothing to bring forward either, and the total is 0
    // rather than March's 33.
    list.setMonth(2567, 5);  // nothing in May
    list.recompute(0);
    EXPECT_EQ(0, list.items().value(u"qty_total").toInt());
}

TEST_F(SubStockCardTest, anAdjustmentSetsTheLotToTheCountedBalance)
{
    SubStockAdjust adjust(db.source(), session, ui);
    ASSERT_TRUE(adjust.open(501, 1, march(20)));
    EXPECT_EQ(8, adjust.lotBalance());
    EXPECT_EQ(18, adjust.itemBalance());
    EXPECT_EQ(8, adjust.trueStock());  // the count starts from the lot's balance
    // Counting 5 where the lot holds 8 gives an adjustment of -3, which is booked as 3 going out.
    adjust.setTrueStock(5);
    EXPECT_EQ(-3, adjust.adjustValue());
    EXPECT_EQ(5, adjust.newBalance());
    EXPECT_EQ(3, adjust.qtyOut());
    // A negative balance is refused at the save, not when it is entered; setting a valid count
    // afterwards lets the same editor save.
    adjust.setNewBalance(-1);
    EXPECT_FALSE(adjust.save());
    EXPECT_EQ(StockCardPosting::kNegativeAdjustmentMessage, ui.messages.last());
    adjust.setTrueStock(5);
    ASSERT_TRUE(adjust.save());

    const RecordSet line = db.source().getDataSet(
        "select income, qty_in, qty_out, balance, income_bylot, balance_bylot, staff, department_id from "
        "ds_substockcard where inv_type='ADJ'");
    ASSERT_EQ(1, line.rowCount());
    // The item goes from 18 to 15 and the lot from 8 to 5, both by the same 3 out.
    EXPECT_EQ((std::vector<int>{18, 0, 3, 15, 8, 5}),
              (std::vector<int>{line.value(0).toInt(), line.value(1).toInt(), line.value(2).toInt(),
                                line.value(3).toInt(), line.value(4).toInt(), line.value(5).toInt()}));
    EXPECT_EQ(QStringLiteral("somsri"), line.value(6).toString());
    EXPECT_EQ(1, line.value(7).toInt());

    SubStockAdjust none(db.source(), session, ui);
    EXPECT_FALSE(none.open(503, 1));  // that lot lies in another sub-stock
}

}  // namespace
}  // namespace orvane
