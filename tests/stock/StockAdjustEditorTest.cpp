/*
 * Tests counting a lot with StockAdjustEditor and the expiry list of ExpireAlert, both on stock
 * received through the fixture. A count opens the editor on a lot id, sets the target, and on save
 * writes an ADJ card line that moves lot and item by the same difference. ExpireAlert reads the
 * balances that such lines leave, so a lot counted down to 0 drops out of it.
 */
#include "MainStoreFixture.h"
#include "stock/ExpireAlert.h"
#include "stock/LedgerVerifier.h"
#include "stock/StockAdjustEditor.h"

using namespace orvane;

namespace {

class StockAdjustEditorTest : public test::MainStoreFixture {};

// A lot holding 12 of an item holding 40, counted again and again.
TEST_F(StockAdjustEditorTest, aCountSetsTheLotAndMovesTheItemByTheDifference)
{
    // Two lots make the item's balance (40) differ from that of lot B2 (12), so a mix-up of the
    // two would show.
    receive(kStore, {{kPara, 28, 0, "A1"}, {kPara, 12, 0, "B2"}});
    struct Case {
        int target;
        int qtyIn, qtyOut, balance, lotBalance;
    };
    // In order: each case starts from the one before.
    const Case cases[] = {
        {10, 0, 2, 38, 10}, {15, 5, 0, 43, 15}, {15, 0, 0, 43, 15},  // unchanged: the count is still recorded
    };
    // From 12 to 10 takes 2 out and the item goes from 40 to 38. From 10 to 15 brings 5 in, which
    // makes 43. The last count equals the balance, so nothing moves, but a line is still written.
    for (const Case& c : cases) {
        // A new editor for each count reads the balances that the save before it left.
        StockAdjustEditor editor(source(), session, ui);
        ASSERT_TRUE(editor.open(lotId("B2"), kNow));
        EXPECT_EQ(editor.lotBalance(), editor.target());
        editor.setTarget(c.target);
        EXPECT_EQ(c.qtyIn, editor.qtyIn());
        EXPECT_EQ(c.qtyOut, editor.qtyOut());
        EXPECT_EQ(c.balance, editor.newItemBalance());
        ASSERT_TRUE(editor.save());
        const RecordSet line = source().getDataSet(
            "select qty_in, qty_out, balance, balance_bylot, inv_type, staff from ds_stockcard"
            " order by ds_stockcard_id desc limit 1");
        EXPECT_EQ((std::vector<QVariant>{c.qtyIn, c.qtyOut, c.balance, c.lotBalance, "ADJ", "pharm"}),
                  line.originalValues(0))
            << "target " << c.target;
    }
    StockAdjustEditor first(source(), session, ui);
    ASSERT_TRUE(first.open(lotId("B2"), kNow));
    EXPECT_EQ(15, first.lotBalance());
    EXPECT_EQ(43, first.itemBalance());
    EXPECT_TRUE(LedgerVerifier(source(), CardBook::mainStock()).verify().empty());
}

TEST_F(StockAdjustEditorTest, aNegativeCountIsRefusedAndWritesNothing)
{
    receive(kStore, {{kPara, 12, 0, "A1"}});
    StockAdjustEditor editor(source(), session, ui);
    ASSERT_TRUE(editor.open(lotId("A1"), kNow));
    editor.setTarget(-1);
    // setTarget takes the negative value, and the refusal comes only at save. The single card line
    // left is that of the receipt.
    EXPECT_FALSE(editor.save());
    EXPECT_EQ(StockAdjustEditor::kNegative, ui.messages.last());
    EXPECT_EQ(1, count("ds_stockcard"));
    EXPECT_FALSE(editor.open(9999, kNow));  // a lot without card lines
}

// Lots with stock that expire within the months, expired ones first; empty
// lots and far ones do not count.
TEST_F(StockAdjustEditorTest, theExpiryAlertCountsLotsWithStockByItem)
{
    const QDate today(2026, 3, 2);
    receive(kStore, {{kPara, 10, 0, "OLD", today.addDays(-5)},
                     {kPara, 10, 0, "SOON", today.addMonths(2)},
                     {kPara, 10, 0, "FAR", today.addMonths(12)},
                     {kAmox, 10, 0, "AMX", today.addMonths(5)}});
    receive(kOtherStore, {{kAmox, 4, 0, "AMX", today.addMonths(5)}});
    // The "AMX" lot of the store is emptied: it no longer counts there.
    StockAdjustEditor editor(source(), session, ui);
    // lotId gives the line received first, which is this store's AMX. With the two receipts above
    // swapped, the other store's lot would be emptied instead.
    ASSERT_TRUE(editor.open(lotId("AMX"), kNow));
    editor.setTarget(0);
    ASSERT_TRUE(editor.save());

    const ExpireAlert alert(source());
    // Store 0 stands for all stores. Paracetamol counts OLD and SOON, with OLD already expired,
    // while FAR lies beyond the 6 months.
    RecordSet items = alert.items(6, 0, today);
    ASSERT_EQ(2, items.rowCount());
    EXPECT_EQ(kPara, items.valueAt(0, items.fieldIndex(u"icode")).toString());
    EXPECT_EQ(2, items.valueAt(0, items.fieldIndex(u"lots")).toInt());
    EXPECT_EQ(1, items.valueAt(0, items.fieldIndex(u"expired")).toInt());
    EXPECT_EQ(1, items.valueAt(1, items.fieldIndex(u"lots")).toInt());  // the other store's AMX
    // Within kStore alone Amoxicillin has no stock left, so only Paracetamol remains.
    EXPECT_EQ(1, alert.items(6, kStore, today).rowCount());
    // With 13 months FAR, which expires after 12, is counted too.
    EXPECT_EQ(3, alert.items(13, kStore, today).valueAt(0, 2).toInt());

    const RecordSet lots = alert.lots(kPara, 6, 0, today);
    ASSERT_EQ(2, lots.rowCount());
    // The expired lot comes first and is marked "Y", while SOON is marked "N".
    EXPECT_EQ((std::vector<QVariant>{"คลังยาใหญ่", "OLD", today.addDays(-5), 10, "Y"}), lots.originalValues(0));
    EXPECT_EQ(QStringLiteral("N"), lots.valueAt(1, 4).toString());
}

}  // namespace
