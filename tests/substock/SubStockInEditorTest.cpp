/*
 * Enters a sub-stock receipt the way a user would, from picking an item to saving, reopening and
 * finally deleting it. The editor keeps its lines in a record set that the tests edit and post
 * directly, and nothing is checked in the tables until save succeeds. ScriptedUi collects the
 * messages, which is how a test learns why a save or delete was refused.
 */
#include "LocalDatabase.h"
#include "ScriptedUi.h"

#include "stock/ProductSubSelect.h"
#include "substock/SubStockInEditor.h"
#include "substock/SubStockInList.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

class SubStockInEditorTest : public ::testing::Test {
protected:
    test::LocalDatabase db{true};
    test::ScriptedUi ui;
    SessionState session;

    void SetUp() override
    {
        session.currentLoginName = QStringLiteral("somsri");
        // Each of the three items differs in one respect: in use, not in use (istatus N), or a
        // sub-item (sub_yn Y).
        db.database().runSql(
            "insert into ds_subproduct (icode, department_id, name, strength, units, istatus, sub_yn, "
            "from_his) values "
            "('1000001', 1, 'Paracetamol', '500 mg', 'tab', 'Y', NULL, 'HOSxP'),"
            "('1000002', 1, 'Paracetamol syrup', '120 mg', 'bottle', 'N', NULL, 'HOSxP'),"
            "('1000003', 1, 'Paracetamol (แบ่งบรรจุ)', '500 mg', 'tab', 'Y', 'Y', 'HOSxP');");
    }

    // Adds one complete line and leaves it current, so the caller can go on to change it. The
    // total and the free quantity are posted before the quantity is set, and no expiry is given
    // here.
    void line(SubStockInEditor& editor, const QString& icode, double total, int qty, int freeQty,
              const QVariant& lot = QStringLiteral("LOT-1"))
    {
        editor.addLine();
        editor.pickItem(icode, QStringLiteral("ยา"));
        editor.lines().edit();
        editor.lines().setValue(u"sum_price", total);
        editor.lines().setValue(u"qty_free", freeQty);
        editor.lines().setValue(u"lot_no", lot);
        editor.lines().post();
        editor.setQuantity(qty);
    }
};

TEST_F(SubStockInEditorTest, thePickerListsTheSubStocksItemsInUseAndLeavesSubItemsOut)
{
    ProductSubSelect picker(db.source());
    // The first flag adds items that are not in use and the second adds sub-items, so the count
    // grows from 1 to 2 to 3. Surrounding spaces and letter case make no difference.
    EXPECT_EQ(1, picker.search(QStringLiteral(" paracetamol "), {1, false, false}).rowCount());
    EXPECT_EQ(2, picker.search(QStringLiteral("paracetamol"), {1, true, false}).rowCount());
    EXPECT_EQ(3, picker.search(QStringLiteral("paracetamol"), {1, true, true}).rowCount());
    EXPECT_EQ(QStringLiteral("HOSxP"), picker.rows().value(u"from_his").toString());
}

TEST_F(SubStockInEditorTest, aReceiptSavesItsLinesWithUnitCostsAndKeepsItsKeysWhenReopened)
{
    SubStockInEditor editor(db.source(), session, ui);
    editor.open(0, QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    line(editor, "1000001", 500, 50, 0);
    // The unit cost, 500 / 50, is already on the line before any save.
    EXPECT_DOUBLE_EQ(10.0, editor.lines().value(u"in_price").toDouble());
    // A lot number of blanks counts as no lot number.
    line(editor, "1000001", 500, 50, 10, QStringLiteral("  "));
    EXPECT_FALSE(editor.save());
    // Comparing the whole list also shows that nothing before this save raised a message.
    EXPECT_EQ(QStringList{SubStockInEditor::kNoLot}, ui.messages);
    editor.lines().edit();
    editor.lines().setValue(u"lot_no", QStringLiteral("LOT-2"));
    editor.lines().post();
    ASSERT_TRUE(editor.save());

    const qint64 id = editor.receiptId();
    const RecordSet saved = db.source().getDataSet(
        "select ds_substockin_detail_id, in_price from ds_substockin_detail where ds_substockin_id=? "
        "order by ds_substockin_detail_id",
        {id});
    ASSERT_EQ(2, saved.rowCount());
    EXPECT_DOUBLE_EQ(10.0, saved.valueAt(0, 1).toDouble());
    // Free units share the cost: 500 over 50 + 10 units is about 8.33, not 10.
    EXPECT_DOUBLE_EQ(500.0 / 60, saved.valueAt(1, 1).toDouble());
    EXPECT_EQ(QStringLiteral("somsri"), db.source().sqlString("select staff from ds_substockin"));
    EXPECT_EQ(0,
              db.source().sqlInteger("select count(*) from ds_substockcard"));  // receipts write no card line

    // Reopened: a line added keeps the receipt and the earlier lines' keys.
    SubStockInEditor again(db.source(), session, ui);
    again.open(id);
    ASSERT_EQ(2, again.lines().rowCount());
    // The name is put together from the sub-stock's item data; the text passed to pickItem when
    // the line was entered does not come back.
    EXPECT_EQ(QStringLiteral("Paracetamol , 500 mg tab [1000001]"), again.lines().value(u"name").toString());
    line(again, "1000001", 30, 3, 0);
    again.lines().edit();
    // The expiry has to be cleared on purpose, because lines saved earlier without line() setting
    // one were accepted.
    again.lines().setValue(u"expire_date", QVariant());
    again.lines().post();
    EXPECT_FALSE(again.save());
    EXPECT_EQ(SubStockInEditor::kNoExpiry, ui.messages.last());
    again.lines().edit();
    again.lines().setValue(u"expire_date", QDate(2027, 1, 1));
    again.lines().post();
    ASSERT_TRUE(again.save());
    EXPECT_EQ(1, db.source().sqlInteger("select count(*) from ds_substockin"));
    const QStringList ids = db.source().sqlList(
        "select ds_substockin_detail_id from ds_substockin_detail order by ds_substockin_detail_id");
    EXPECT_EQ(3, ids.size());
    // The new line must not cause the old ones to be written again under fresh ids, as card lines
    // can refer to a receipt line by its id.
    EXPECT_EQ(saved.valueAt(0, 0).toString(), ids.at(0));
    EXPECT_EQ(saved.valueAt(1, 0).toString(), ids.at(1));

    // The list refuses to delete a receipt with lines.
    SubStockInList list(db.source(), ui);
    ASSERT_EQ(1, list.show(QDate(2024, 3, 5), QDate(2024, 3, 5)).rowCount());
    EXPECT_FALSE(list.deleteReceipt(id));
    EXPECT_EQ(SubStockInList::kHasLines, ui.messages.last());
    // Removing the lines behind the list's back lifts the refusal, and the same call then deletes
    // the header.
    db.source().getDataSet("delete from ds_substockin_detail");
    EXPECT_TRUE(list.deleteReceipt(id));
    EXPECT_EQ(0, db.source().sqlInteger("select count(*) from ds_substockin"));
}

}  // namespace
}  // namespace orvane
