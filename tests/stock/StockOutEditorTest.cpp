/*
 * Exercises issues from the main store to a sub-stock: picking lots, saving, deleting lines and
 * correcting lot numbers. Stock is received first, a picker row is handed to a StockOutEditor as
 * its entry, and the save writes the issue together with chained card lines. What the picker
 * showed may be out of date by then, so quantities are checked again at save time, and a conflict
 * raises UserError. LedgerVerifier then walks the card to confirm that the balances still add up,
 * also after several threads have issued the same item at once.
 */
#include "MainStoreFixture.h"
#include "core/db/MysqlSession.h"
#include "core/source/LocalSource.h"
#include "core/util/UserError.h"
#include "stock/LedgerVerifier.h"
#include "stock/LotNoEditor.h"
#include "stock/MainStoreDeletion.h"
#include "stock/SelectProductInStock.h"
#include "stock/StockOutList.h"

#include <atomic>
#include <thread>

using namespace orvane;

namespace {

class StockOutEditorTest : public test::MainStoreFixture {
protected:
    // An open issue from the store to the sub-stock.
    void open(StockOutEditor& editor)
    {
        editor.open(0, kNow);
        editor.chooseStore(QStringLiteral("คลังยาใหญ่"));
        editor.chooseDepartment(QStringLiteral("ห้องจ่ายยาผู้ป่วยนอก"));
        // A fatal assertion in a helper ends the helper, not the test that called it, so later
        // failures in the same test may merely follow from this one.
        ASSERT_TRUE(editor.canPick());
    }
    // Picks the lot group of `lotNo` in the store and puts `qty` of it in.
    void put(StockOutEditor& editor, const QString& lotNo, int qty, DataSource* from = nullptr)
    {
        SelectProductInStock picker(from ? *from : source());
        RecordSet& rows = picker.search(kStore, {}, false, false);
        // locate makes the wanted lot the current row, and that is the row takeLot reads.
        ASSERT_TRUE(rows.locate(u"lot_no", lotNo)) << lotNo.toStdString();
        editor.takeLot(rows);
        // The quantity is set after takeLot, which fills the entry from the picked row, and before
        // putEntry, which turns the entry into a line.
        editor.entry().qty = qty;
        ASSERT_TRUE(editor.putEntry());
    }
};

TEST_F(StockOutEditorTest, anIssueTakingTwoLotsOfOneItemChainsItsCardLines)
{
    receive(kStore, {{kPara, 10, 0, "A1", QDate(2026, 9, 30)}, {kPara, 30, 0, "B2", QDate(2027, 9, 30)}});
    SelectProductInStock picker(source());
    RecordSet& rows = picker.search(kStore, QStringLiteral("para"), false, false);
    ASSERT_EQ(2, rows.rowCount());
    EXPECT_EQ(QStringLiteral("B2"), rows.valueAt(0, rows.fieldIndex(u"lot_no")).toString());  // largest first
    // Rows are ordered by quantity, but the expiry mark is separate: A1 has 10 units against 30,
    // yet expires a year earlier, so the second row carries the Y.
    EXPECT_EQ(QStringLiteral("Y"), rows.valueAt(1, rows.fieldIndex(u"first_expiry")).toString());
    EXPECT_EQ(QStringLiteral("N"), rows.valueAt(0, rows.fieldIndex(u"first_expiry")).toString());

    StockOutEditor editor(source(), session, ui);
    open(editor);
    EXPECT_EQ(QStringLiteral("2569-0001"), editor.header().value(u"ds_doc_no").toString());
    put(editor, "A1", 10);
    EXPECT_EQ(QStringLiteral("มีสินค้า  10 ชิ้น "), editor.entry().balanceLabel);
    put(editor, "B2", 9);
    put(editor, "B2", 5);  // the same lot again replaces its quantity
    // Two lines, not three: the second put of B2 replaces 9 with 5 rather than adding up to 14.
    ASSERT_EQ(2, editor.lines().rowCount());
    ASSERT_TRUE(editor.save()) << ui.messages.join(u'|').toStdString();

    const RecordSet card = source().getDataSet(
        "select income, qty_out, balance, income_bylot, balance_bylot, lot_no from ds_stockcard"
        " where inv_type='OUT' order by ds_stockcard_id");
    ASSERT_EQ(2, card.rowCount());
    // The second line starts from the item balance the first one left within the same save: 40 -
    // 10 = 30, then 30 - 5 = 25. By lot, A1 goes from 10 to 0 and B2 from 30 to 25.
    EXPECT_EQ((std::vector<QVariant>{40, 10, 30, 10, 0, "A1"}), card.originalValues(0));
    EXPECT_EQ((std::vector<QVariant>{30, 5, 25, 30, 25, "B2"}), card.originalValues(1));
    EXPECT_EQ(QStringLiteral("2569-0001"), source().sqlString("select ds_doc_no from ds_stockout"));
    EXPECT_EQ(2, source().sqlInteger("select count(*) from ds_stockout_detail where ds_stockout_id=?",
                                     {editor.issueId()}));
    EXPECT_TRUE(LedgerVerifier(source(), CardBook::mainStock()).verify().empty());
}

TEST_F(StockOutEditorTest, choosingAnotherStoreDropsTheUnsavedLinesAndMissingChoicesAreNamed)
{
    receive(kStore, {{kPara, 10, 0, "A1"}});
    StockOutEditor editor(source(), session, ui);
    editor.open(0, kNow);
    EXPECT_FALSE(editor.canPick());
    // With both choices missing, the store is asked for first; the department is named once the
    // store is set.
    EXPECT_EQ(StockOutEditor::kChooseStore, ui.messages.last());
    editor.chooseStore(QStringLiteral("คลังยาใหญ่"));
    EXPECT_FALSE(editor.canPick());
    EXPECT_EQ(StockOutEditor::kChooseDepartment, ui.messages.last());
    editor.chooseDepartment(QStringLiteral("ห้องจ่ายยาผู้ป่วยนอก"));
    put(editor, "A1", 4);
    editor.chooseStore(QStringLiteral("คลังเวชภัณฑ์"));
    // The picked lots belong to the store they were picked from, so they cannot stay on an issue
    // from another one. The save then finds no lines and returns false.
    EXPECT_EQ(0, editor.lines().rowCount());
    EXPECT_FALSE(editor.save());
    EXPECT_EQ(StockOutEditor::kNoLines, ui.messages.last());
}

// Two workstations pick the same 8 of a lot of 10: the later save is
// refused under the locks and writes nothing.
TEST_F(StockOutEditorTest, twoIssuesOfTheSameUnitsCannotBothBeSaved)
{
    receive(kStore, {{kPara, 10, 0, "A1"}});
    StockOutEditor first(source(), session, ui);
    StockOutEditor second(source(), session, ui);
    open(first);
    open(second);
    put(first, "A1", 8);
    // Both puts succeed, since each is held against the 10 units seen at picking time and nothing
    // has been saved yet.
    put(second, "A1", 8);
    ASSERT_TRUE(first.save());
    EXPECT_THROW(second.save(), UserError);
    EXPECT_EQ(1, count("ds_stockout"));
    // Just the first issue counts: 10 - 8 = 2.
    EXPECT_EQ(2, lastBalances().first);
}

TEST_F(StockOutEditorTest, concurrentWorkstationsIssuingOneItemLeaveAVerifiedCard)
{
    // The threads ask for at most 3 * 8 * 7 = 168 of the 200 units. The lots alternate with w + i,
    // so each is asked for 12 times, 84 of its 100.
    receive(kStore, {{kPara, 100, 0, "A1"}, {kPara, 100, 0, "B2"}});
    constexpr int kWorkstations = 3;
    constexpr int kIssues = 8;
    std::atomic<int> saved{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> workstations;
    for (int w = 0; w < kWorkstations; ++w) {
        workstations.emplace_back([&, w] {
            try {
                // Every thread has its own connection, as one MySQL connection cannot carry the
                // statements of several threads at the same time. The ui is separate too, because
                // the editors write their messages to it.
                MysqlSession session2;
                session2.open(db.params());
                LocalSource local(session2);
                test::ScriptedUi quiet;
                for (int i = 0; i < kIssues; ++i) {
                    StockOutEditor editor(local, session, quiet);
                    editor.open(0, kNow);
                    editor.chooseStore(QStringLiteral("คลังยาใหญ่"));
                    editor.chooseDepartment(QStringLiteral("ห้องจ่ายยาผู้ป่วยนอก"));
                    SelectProductInStock picker(local);
                    RecordSet& rows = picker.search(kStore, {}, true, false);
                    rows.locate(u"lot_no", (w + i) % 2 ? QStringLiteral("A1") : QStringLiteral("B2"));
                    editor.takeLot(rows);
                    editor.entry().qty = 7;  // beyond what the picker shows once the lot runs low
                    editor.putEntry();
                    try {
                        editor.save();
                        ++saved;
                    } catch (const UserError&) {
                        // A refusal is a valid outcome here; it is counted, and the thread goes on
                        // with its next issue.
                        ++refused;
                    }
                }
            } catch (const std::exception& e) {
                // An exception leaving a thread function would terminate the whole process, so it
                // is turned into a test failure.
                ADD_FAILURE() << e.what();
            }
        });
    }
    // The joins come before any check: the counters are final only then, and the threads use
    // locals of this test by reference.
    for (auto& t : workstations)
        t.join();
    EXPECT_EQ(kWorkstations * kIssues, saved + refused);
    // This holds whatever the split between saved and refused: each saved issue took 7 and a
    // refused one must have taken nothing.
    EXPECT_EQ(200 - 7 * saved, lastBalances().first);
    const auto breaks = LedgerVerifier(source(), CardBook::mainStock()).verify();
    for (const auto& b : breaks)
        ADD_FAILURE() << "line " << b.lineId << ": " << b.what.toStdString();
    EXPECT_TRUE(LedgerVerifier(source(), CardBook::mainStock()).negativeLots().empty());
}

TEST_F(StockOutEditorTest, issueLinesGoNewestFirstAndNotOnceReceived)
{
    receive(kStore, {{kPara, 20, 0, "A1"}});
    // Each pass saves an issue of its own with one line, leaving 20 - 3 - 4 = 13.
    for (int qty : {3, 4}) {
        StockOutEditor editor(source(), session, ui);
        open(editor);
        put(editor, "A1", qty);
        ASSERT_TRUE(editor.save());
    }
    const qint64 older = source().sqlInteger("select min(ds_stockout_detail_id) from ds_stockout_detail");
    const qint64 newer = source().sqlInteger("select max(ds_stockout_detail_id) from ds_stockout_detail");
    MainStoreDeletion deletion(source(), ui);
    // The newer issue took from the same lot after this line, so the older one cannot be removed
    // from under it.
    EXPECT_FALSE(deletion.deleteIssueLine(older));
    EXPECT_EQ(MainStoreDeletion::kLotMoved, ui.messages.last());

    ui.inputAnswers = {QStringLiteral("Ok")};
    EXPECT_TRUE(deletion.deleteIssueLine(newer));
    // The 4 units of the newer line return: 13 + 4 = 17.
    EXPECT_EQ(17, lastBalances().first);

    // Received by the sub-stock: closed for deletions and for added lines.
    const qint64 issue = source().sqlInteger("select ds_stockout_id from ds_stockout_detail");  // the older
    db.database().runSql(
        "insert into ds_substockin (ds_substockin_id,department_id,ds_stockout_id) values (1,12," +
        std::to_string(issue) + ")");
    EXPECT_FALSE(deletion.deleteIssueLine(older));
    EXPECT_EQ(MainStoreDeletion::kReceived, ui.messages.last());
    StockOutList list(source(), ui);
    EXPECT_FALSE(list.canAddLines(issue));
    list.show(kNow.date(), kNow.date(), true);  // waiting: only the other issue, whatever its date
    ASSERT_EQ(1, list.issues().rowCount());
    // Deleting its line leaves the header of the newer issue in place, so that issue is still
    // listed as waiting.
    EXPECT_NE(issue, list.issues().value(u"ds_stockout_id").toLongLong());
    list.show(kNow.date().addDays(-1), kNow.date(), false);
    ASSERT_EQ(2, list.issues().rowCount());
    ASSERT_TRUE(list.issues().locate(u"ds_stockout_id", issue));
    EXPECT_EQ(QStringLiteral("Y"), list.issues().value(u"receive").toString());

    StockOutEditor late(source(), session, ui);
    late.open(issue, kNow);
    EXPECT_FALSE(late.isNew());
    // Opening a received issue and putting a line in still work; it is the save that refuses.
    put(late, "A1", 1);
    EXPECT_THROW(late.save(), UserError);
}

TEST_F(StockOutEditorTest, aLotNumberCorrectionRewritesTheLineItsCardAndTheIssueLine)
{
    receive(kStore, {{kPara, 20, 0, "A1"}});
    StockOutEditor editor(source(), session, ui);
    open(editor);
    put(editor, "A1", 3);
    ASSERT_TRUE(editor.save());
    const qint64 issueLine = source().sqlInteger("select ds_stockout_detail_id from ds_stockout_detail");

    LotNoEditor lots(source(), ui);
    // With true, the id is that of an issue line, and the lot read is the receipt line it was
    // taken from, as the lotId check shows.
    std::optional<LotNoEditor::Lot> lot = lots.read(issueLine, true);
    ASSERT_TRUE(lot);
    EXPECT_EQ(lotId("A1"), lot->lotId);
    lot->lotNo = QStringLiteral(" ");
    EXPECT_FALSE(lots.save(*lot));
    EXPECT_EQ(StockInEditor::kNoLot, ui.messages.last());
    lot->lotNo = QStringLiteral("A1-2026");
    lot->expireDate = QDate(2027, 12, 31);
    ASSERT_TRUE(lots.save(*lot));
    // Two card lines change, the one for the receipt and the one for the issue, so the lot keeps a
    // single number throughout its history.
    EXPECT_EQ(2, source().sqlInteger("select count(*) from ds_stockcard where lot_no='A1-2026'"));
    EXPECT_EQ(QStringLiteral("A1-2026"), source().sqlString("select lot_no from ds_stockout_detail"));
    EXPECT_EQ(QDate(2027, 12, 31), source().sqlData("select expire_date from ds_stockin_detail").toDate());
}

}  // namespace
