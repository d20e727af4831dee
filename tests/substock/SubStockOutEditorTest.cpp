/*
 * Drives SubStockOutEditor against a real database the way a user would, then reads the tables
 * back to see what was written. The path is open(), chooseDepartment(), a search in
 * SelectProductInSubStock, takeLot() from the picker's current row, putEntry(), a receiver and
 * save(). Permission and stock count as they stand at save(), so one test changes them between
 * entry and save, and the last one has two threads compete for the same lot. Results are checked
 * in the sub-stock card and, after the threads, with LedgerVerifier.
 */
#include "CardMovements.h"
#include "LocalDatabase.h"
#include "ScriptedUi.h"

#include "core/util/UserError.h"
#include "stock/LedgerVerifier.h"
#include "stock/StockCardPosting.h"
#include "substock/SelectProductInSubStock.h"
#include "substock/SubStockOutEditor.h"
#include "substock/SubStockOutList.h"
#include "substock/SubStockPermission.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace orvane {
namespace {

// Gives each test a database of its own, dropped with the fixture, so the figures start from 10
// pieces of lot P-01 every time.
class SubStockOutEditorTest : public ::testing::Test {
protected:
    test::LocalDatabase db{true};
    test::ScriptedUi ui;
    SessionState session;

    void SetUp() override
    {
        session.currentLoginName = QStringLiteral("somsri");
        // somsri is permitted for sub-stock 1 and not for 2, which is why the editor is later
        // expected to offer one department out of the two. runSql() uses a utf8mb4 connection, so
        // the Thai names are converted by the server for the tis620 tables.
        db.database().runSql(
            "insert into stock_department (department_id, department_name, status_active) values "
            "(1, 'คลังย่อยห้องจ่ายยา', 'Y'), (2, 'คลังย่อยห้องฉุกเฉิน', 'Y');"
            "insert into stock_warehouse (warehouse_id, warehouse_name) values (1, 'คลังยาใหญ่');"
            "insert into ds_paysubto (ds_paysubto_code, name) values ('02', 'ห้องฉุกเฉิน');"
            "insert into ds_subpermission values ('somsri', 1), ('admin', 2);"
            "insert into s_drugitems (icode, name, strength, units, istatus) values "
            "('1000001', 'Paracetamol', '500 mg', 'tab', 'Y'), ('1000002', 'Amoxicillin', '250 mg', 'cap', "
            "'Y');"
            "insert into ds_stockin_detail (ds_stockin_detail_id, icode, lot_no, expire_date) values "
            "(501, '1000001', 'P-01', '2027-01-31'), (502, '1000002', 'A-07', '2026-12-31');");
        // Lot P-01 holds 10 in sub-stock 1, lot A-07 nothing.
        StockCardPosting card(db.source(), CardBook::subStock());
        // cardReceipt() uses the line id as the lot id too, so 501 and 502 have to match the
        // ds_stockin_detail rows above, which carry the expiry dates.
        card.add(test::cardReceipt(1, "1000001", 501, 10, 0, "P-01"));
        card.add(test::cardReceipt(1, "1000002", 502, 3, 0, "A-07"));
        // 9001 is an out line id with no issue document behind it; 3 received less 3 issued leaves
        // lot A-07 on the card with a balance of 0.
        card.add(test::cardIssue(1, "1000002", 502, 9001, 3, "A-07"));
        card.save();
    }

    // An editor on sub-stock 1 with `qty` of lot P-01 entered and a receiver.
    void enter(SubStockOutEditor& editor, int qty)
    {
        // Stops short of save() so that a test can change the database first. A failed ASSERT
        // returns from this helper, not from the test that called it.
        editor.open();
        editor.chooseDepartment(QStringLiteral("คลังย่อยห้องจ่ายยา"));
        ASSERT_TRUE(editor.canPick());
        SelectProductInSubStock picker(db.source());
        // locate() moves the picker to the lot's row, and takeLot() then works from that current
        // row.
        ASSERT_TRUE(
            picker.search(editor.departmentId(), QStringLiteral("Paracetamol")).locate(u"lot_no", "P-01"));
        editor.takeLot(picker.rows());
        editor.entry().qty = qty;
        ASSERT_TRUE(editor.putEntry());
        editor.chooseReceiver(QStringLiteral("ห้องฉุกเฉิน"));
    }
};

TEST_F(SubStockOutEditorTest, anIssueWritesItsOutLinesWithTheDocumentOnlyFromAPermittedSubStock)
{
    SubStockOutEditor editor(db.source(), session, ui);
    // 10:00 puts the issue after the card lines of SetUp(), which are stamped 9:30 on the same
    // day. The document number starts with the Buddhist year: 2024 + 543 = 2567.
    editor.open(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    EXPECT_EQ(1, editor.departments().rowCount());
    EXPECT_EQ(QStringLiteral("2567-0001"), editor.header().value(u"ds_doc_no").toString());
    // Refusals return false and leave their text in ui.messages; the texts are compared in one go
    // after the save.
    EXPECT_FALSE(editor.canPick());
    EXPECT_FALSE(editor.save());
    editor.chooseDepartment(QStringLiteral("คลังย่อยห้องจ่ายยา"));
    EXPECT_EQ(1, editor.departmentId());

    SelectProductInSubStock picker(db.source());
    picker.search(1, QStringLiteral(" 250 mg"));
    ASSERT_EQ(1, picker.rows().rowCount());  // a lot with nothing left is listed
    editor.takeLot(picker.rows());
    EXPECT_EQ(0, editor.entry().maxQty);
    EXPECT_FALSE(editor.putEntry());

    picker.search(1, QString());
    ASSERT_TRUE(picker.rows().locate(u"lot_no", "P-01"));
    EXPECT_EQ(QDate(2027, 1, 31), picker.rows().value(u"expire_date").toDate());
    editor.takeLot(picker.rows());
    // takeLot() proposes the whole balance of 10 as the quantity, which the user may then lower.
    EXPECT_EQ(10, editor.entry().qty);
    EXPECT_EQ(QStringLiteral("มีสินค้า  10 ชิ้น "), editor.entry().balanceLabel);
    editor.entry().qty = 4;
    ASSERT_TRUE(editor.putEntry());
    editor.entry().qty = 6;
    ASSERT_TRUE(editor.putEntry());  // the same lot again: its line is overwritten
    EXPECT_EQ(1, editor.lines().rowCount());
    editor.chooseDepartment(QStringLiteral("คลังย่อยห้องจ่ายยา"));  // unsaved lines never change sub-stock
    EXPECT_EQ(0, editor.lines().rowCount());
    EXPECT_EQ(0, editor.entry().qty);
    // The picker still stands on P-01, so the lot can be taken again without a new search.
    editor.takeLot(picker.rows());
    editor.entry().qty = 6;
    ASSERT_TRUE(editor.putEntry());
    // The lines are in order now but the receiver is missing, so the save is still refused.
    EXPECT_FALSE(editor.save());
    // A return to the main store is saved under code 01, which is not among the ds_paysubto rows
    // of SetUp(), together with the warehouse chosen next.
    EXPECT_TRUE(editor.chooseReceiver(SubStockOutEditor::kReturnToStore));
    editor.chooseWarehouse(QStringLiteral("คลังยาใหญ่"));
    ASSERT_TRUE(editor.save());
    // Comparing the whole list checks the order as well, and that the accepted steps showed
    // nothing.
    EXPECT_EQ((QStringList{SubStockOutEditor::kChooseStore, SubStockOutEditor::kNoLines,
                           SubStockOutEditor::kLotEmpty, SubStockOutEditor::kQuantityMissing,
                           SubStockOutEditor::kNoReceiver}),
              ui.messages);

    const RecordSet line = db.source().getDataSet(
        "select income, qty_out, balance, income_bylot, balance_bylot, staff, ds_stockin_detail_id, "
        "ds_substockout_detail_id from ds_substockcard where inv_type='OUT' and icode='1000001'");
    ASSERT_EQ(1, line.rowCount());
    // 10 before the issue, 6 out, 4 left. The by-lot pair is the same 10 and 4 because P-01 is the
    // item's single lot here.
    EXPECT_EQ((std::vector<int>{10, 6, 4, 10, 4}),
              (std::vector<int>{line.value(0).toInt(), line.value(1).toInt(), line.value(2).toInt(),
                                line.value(3).toInt(), line.value(4).toInt()}));
    EXPECT_EQ(QStringLiteral("somsri"), line.value(5).toString());
    EXPECT_EQ(501, line.value(6).toInt());
    const RecordSet header = db.source().getDataSet(
        "select ds_doc_no, stock_department_id, ds_paysubto_code, warehouse_id from ds_substockout");
    EXPECT_EQ(QStringLiteral("2567-0001"), header.value(0).toString());
    EXPECT_EQ(1, header.value(1).toInt());
    EXPECT_EQ(QStringLiteral("01"), header.value(2).toString());
    EXPECT_EQ(1, header.value(3).toInt());

    // The list shows the issue; deleting its line leaves the card as it is.
    SubStockOutList list(db.source());
    ASSERT_EQ(1, list.show(QDate(2024, 3, 5), QDate(2024, 3, 5)).rowCount());
    EXPECT_EQ(QStringLiteral("คืนคลังใหญ่"), list.issues().value(u"payto").toString());
    list.showLines(list.issues().value(u"ds_substockout_id").toLongLong());
    ASSERT_EQ(1, list.lines().rowCount());
    list.deleteLine(list.lines().value(u"ds_substockout_detail_id").toLongLong());
    EXPECT_EQ(0, db.source().sqlInteger("select count(*) from ds_substockout_detail"));
    // These are the receipt from SetUp() and the issue: deleting the out line neither removes its
    // card line nor adds a reversing one.
    EXPECT_EQ(2, db.source().sqlInteger("select count(*) from ds_substockcard where icode='1000001'"));
}

// The picker's last price is that of the item's newest receipt line into
// this sub-stock: not an older one, not another sub-stock's; none when the
// item was never received there.
TEST_F(SubStockOutEditorTest, thePickerShowsTheItemsNewestReceiptPriceIntoThisSubStock)
{
    // Receipts 1 and 3 go into sub-stock 1, receipt 2 into sub-stock 2. For 1000001 the choice is
    // thus between 1.5 and the newer 2.5; detail 12 with price 9 has the highest id but belongs to
    // sub-stock 2. 1000002 came into sub-stock 2 alone, so its price here is null.
    db.database().runSql(
        "insert into ds_substockin (ds_substockin_id, department_id) values (1, 1), (2, 2), (3, 1);"
        "insert into ds_substockin_detail (ds_substockin_detail_id, ds_substockin_id, icode, in_price) "
        "values (10, 1, '1000001', 1.5), (11, 3, '1000001', 2.5), (12, 2, '1000001', 9), "
        "(13, 2, '1000002', 4);");
    SelectProductInSubStock picker(db.source());
    RecordSet& rows = picker.search(1, QString());
    ASSERT_TRUE(rows.locate(u"lot_no", "P-01"));
    EXPECT_DOUBLE_EQ(2.5, rows.value(u"last_price").toDouble());
    ASSERT_TRUE(rows.locate(u"lot_no", "A-07"));
    EXPECT_TRUE(rows.value(u"last_price").isNull());
}

TEST_F(SubStockOutEditorTest, theSaveChecksThePermissionAndTheLotAgainUnderItsLocks)
{
    SubStockOutEditor revoked(db.source(), session, ui);
    enter(revoked, 2);
    // The permission goes after the line was entered, so the refusal has to come from a check made
    // in save() itself.
    db.source().getDataSet("delete from ds_subpermission where loginname='somsri'");
    try {
        revoked.save();
        FAIL() << "an issue without permission was saved";
    } catch (const UserError& e) {
        EXPECT_EQ(substockpermission::kNotPermitted, e.message());
    }
    // Put back because the editors below must be able to choose sub-stock 1.
    db.source().getDataSet("insert into ds_subpermission values ('somsri', 1)");

    // Another workstation takes 7 of the 10 after this editor showed them.
    SubStockOutEditor late(db.source(), session, ui);
    // late has to enter its 5 before first saves, while the picker still shows 10. Once first has
    // taken 7, 3 are left and 5 no longer fit.
    enter(late, 5);
    SubStockOutEditor first(db.source(), session, ui);
    enter(first, 7);
    ASSERT_TRUE(first.save());
    EXPECT_THROW(late.save(), UserError);
    // The one header is that of first: neither refused save left a document behind.
    EXPECT_EQ(1, db.source().sqlInteger("select count(*) from ds_substockout"));
    EXPECT_EQ(3, db.source().sqlInteger(
                     "select sum(qty_in)-sum(qty_out) from ds_substockcard where icode='1000001'"));
}

TEST_F(SubStockOutEditorTest, twoWorkstationsIssuingTheSameLotKeepTheLedgerClean)
{
    // 2 x 6 = 12 tries at one piece each against 10 in stock, so the lot runs out before the tries
    // do.
    constexpr int kWorkstations = 2;
    constexpr int kTries = 6;
    std::atomic<int> saved{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> workstations;
    for (int w = 0; w < kWorkstations; ++w) {
        workstations.emplace_back([&] {
            try {
                // A connection cannot serve two threads at once, so each workstation opens its own
                // session on the same database.
                MysqlSession session2;
                session2.open(db.params());
                LocalSource source(session2);
                test::ScriptedUi quiet;
                for (int i = 0; i < kTries; ++i) {
                    SubStockOutEditor editor(source, session, quiet);
                    editor.open();
                    editor.chooseDepartment(QStringLiteral("คลังย่อยห้องจ่ายยา"));
                    SelectProductInSubStock picker(source);
                    picker.search(1, QStringLiteral("Paracetamol"));
                    editor.takeLot(picker.rows());
                    editor.entry().qty = 1;  // the picker may show more than the save finds
                    // The lot may already show nothing left; such a try counts neither as saved
                    // nor as refused.
                    if (!editor.putEntry())
                        continue;
                    editor.chooseReceiver(QStringLiteral("ห้องฉุกเฉิน"));
                    try {
                        editor.save();
                        ++saved;
                    } catch (const UserError&) {
                        ++refused;
                    }
                }
            } catch (const std::exception& e) {
                // An exception leaving the thread function would end the whole program, so it
                // becomes a test failure instead.
                ADD_FAILURE() << e.what();
            }
        });
    }
    // The threads hold references to this function's locals, so they are joined before the
    // counters are read.
    for (auto& t : workstations)
        t.join();

    // 10 whatever the interleaving: fewer would mean a try turned away with stock left, more that
    // a piece was issued twice.
    EXPECT_EQ(10, saved.load());
    EXPECT_EQ(0, db.source().sqlInteger("select sum(qty_in)-sum(qty_out) from ds_substockcard where "
                                        "icode='1000001' and department_id=1"));
    // A sum of 0 says nothing about the running balances on the single lines, so the verifier goes
    // over the card and each finding is reported as its own failure.
    for (const auto& b : LedgerVerifier(db.source(), CardBook::subStock()).verify())
        ADD_FAILURE() << "line " << b.lineId << ": " << b.what.toStdString();
    EXPECT_TRUE(LedgerVerifier(db.source(), CardBook::subStock()).negativeLots().empty());
}

}  // namespace
}  // namespace orvane
