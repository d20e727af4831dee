/*
 * Exercises issuing lots from a unit's sub-stock against a database that the fixture seeds anew
 * for each test. A picker's search supplies lot rows, the editor takes one row into its entry,
 * putEntry turns the entry into a document line, and save writes the document together with its
 * stock card lines. The first save of a filled document returns false and asks the user to check
 * again, so a test calls save a second time before it expects a written issue. Results are read
 * back with SQL, through the picker and the list, or by running the ledger verifier over the card.
 */
#include "DwServerProcess.h"
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "core/util/UserError.h"
#include "online/DWSubStockOutEditPrice.h"
#include "online/DwSelectProductInSubStock.h"
#include "online/DwSource.h"
#include "online/DwSubStockOutEditor.h"
#include "online/DwSubStockOutList.h"
#include "stock/LedgerVerifier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

using namespace orvane;

namespace {

// Fixed so that results do not depend on the day of the run. It lies in the month after the seeded
// summary, and its Buddhist year, 2024 + 543 = 2567, is the one the document number 2567-0001
// starts with.
const QDateTime kNow(QDate(2024, 3, 10), QTime(9, 30));

// Unit 12's latest summary (February 2567) holds 30 of 1000001 from receipt
// line 101 (lot A1, expiring 2026), 5 from line 102 (lot B2, expiring 2025)
// and nothing of 1000002 (line 103); its card agrees.
class DwSubStockOutTest : public ::testing::Test {
protected:
    // The body runs after the members below are constructed, so the database is ready for the
    // seed. GoogleTest builds a new fixture for each test, and no test sees another's rows.
    DwSubStockOutTest()
    {
        // The login name comes back in the staff column of the card, and department 12 is the one
        // the list shows before the user chooses another.
        session.currentLoginName = QStringLiteral("pharm");
        session.dwConnected = true;
        session.dwDepartmentId = 12;
        // Summary, receipts and card have to agree, or the verifier would report the seed itself.
        // On the card, balance runs over the whole item (30, then 35) while balance_bylot runs
        // over one lot (30 and 5). The serial row stands at 4, the highest card id inserted here.
        db.database().runSql(
            "insert into stock_warehouse values (1,'คลังยา รพ.');"
            "insert into stock_department (department_id,department_name,status_active,oldcode) values "
            "(12,'รพ.สต.บ้านนา','Y','07788'),(13,'รพ.สต.ดอนแก้ว','Y','07789');"
            "insert into ds_paysubto (ds_paysubto_code,department_id,name) values ('02',12,'ห้องฉุกเฉิน');"
            "insert into ds_subproduct (icode,department_id,name,strength,units,istatus) values "
            "('1000001',12,'Paracetamol','500 mg','tab','Y'),('1000002',12,'ORS',NULL,'ซอง','Y');"
            "insert into ds_substockin (ds_substockin_id,ds_substockin_date,department_id,ds_doc_no) values "
            "(100,'2024-02-05 10:00:00',12,'2567-0031');"
            "insert into ds_substockin_detail "
            "(ds_substockin_detail_id,ds_substockin_id,icode,qty_in,in_price,"
            "expire_date,lot_no) values (101,100,'1000001',30,0.8,'2026-01-31','A1'),"
            "(102,100,'1000001',5,0.9,'2025-06-30','B2'),(103,100,'1000002',4,4.0,'2025-01-31','O-1');"
            "insert into ds_substock_summary (substock_summary_code,department_id,peroid_year,peroid_month,"
            "date_summary) values ('25670229',12,'2567','02','2024-02-29');"
            "insert into ds_substock_summary_computed values ('25670229',12,'2024-03-01 08:00:00');"
            "insert into ds_substock_summary_detail (substock_summary_code,department_id,icode,"
            "ds_substockin_detail_id,lot_no,balance) values ('25670229',12,'1000001',101,'A1',30),"
            "('25670229',12,'1000001',102,'B2',5),('25670229',12,'1000002',103,'O-1',0);"
            "insert into ds_substockcard (ds_substockcard_id,department_id,icode,inv_datetime,inv_type,"
            "lot_no,ds_substockin_detail_id,income,qty_in,qty_out,balance,income_bylot,balance_bylot) values "
            "(1,12,'1000001','2024-02-05','IN','A1',101,0,30,0,30,0,30),"
            "(2,12,'1000001','2024-02-05','IN','B2',102,30,5,0,35,0,5),"
            "(3,12,'1000002','2024-02-05','IN','O-1',103,0,4,0,4,0,4),"
            "(4,12,'1000002','2024-02-20','OUT','O-1',103,4,0,4,0,4,0);"
            "insert into serial (name,serial_no) values ('ds_substockcard_id',4);");
    }

    // A new issue to the emergency room of `qty` from the lot of receipt line `line`.
    static void fill(DwSubStockOutEditor& editor, DataSource& dw, qint64 line, int qty)
    {
        // The order matters: open starts the document, the receiver is set on it, and takeLot
        // fills the entry that the quantity is then written to. The rows belong to the local
        // picker, so the lot is taken while that picker still exists.
        editor.open(12, kNow);
        editor.chooseReceiver(QStringLiteral("ห้องฉุกเฉิน"));
        DwSelectProductInSubStock picker(dw);
        RecordSet& rows = picker.search(12, {}, false);
        // A failed ASSERT leaves this helper but not the test that called it. The macro also needs
        // a function returning void, which is why fill hands nothing back.
        ASSERT_TRUE(rows.locate(u"ds_substockin_detail_id", line));
        editor.takeLot(rows);
        editor.entry().qty = qty;
        ASSERT_TRUE(editor.putEntry());
    }

    // Checks the whole card book, not just the lines a test wrote. Differences the verifier can
    // explain are accepted; an unexplained one, or a lot below zero, fails the test and is named
    // in the output.
    void expectCleanCard()
    {
        const LedgerVerifier verifier(db.source(), CardBook::onlineSubStock());
        for (const auto& b : verifier.verify())
            EXPECT_TRUE(b.explained()) << b.what.toStdString();
        for (const auto& lot : verifier.negativeLots())
            ADD_FAILURE() << "lot " << lot.lot.toStdString() << " below zero";
    }

    // Runs a query that yields one integer. Besides row counts, the tests use it to fetch an id, a
    // sum and a balance.
    qint64 count(const char* sql) { return db.source().sqlInteger(QString::fromUtf8(sql)); }

    test::LocalDatabase db{true};
    SessionState session;
    // Keeps the messages shown, so a test can compare the last one, and gives the answers a test
    // has queued for confirmations and inputs.
    test::ScriptedUi ui;
};

// The false argument leaves out lots that hold nothing, so the ORS lot is missing at first; with
// true it is offered as the third row.
TEST_F(DwSubStockOutTest, pickerOffersTheLatestSummarysLotsWithWhatTheyStillHoldAndMarksTheFirstExpiring)
{
    DwSelectProductInSubStock picker(db.source());
    RecordSet& rows = picker.search(12, {}, false);
    ASSERT_EQ(2, rows.rowCount());
    EXPECT_EQ(QStringLiteral("A1"), rows.valueAt(0, rows.fieldIndex(u"lot_no")).toString());
    EXPECT_EQ(30, rows.valueAt(0, rows.fieldIndex(u"qty_balance")).toInt());
    EXPECT_EQ(QStringLiteral("2567-0031"), rows.valueAt(0, rows.fieldIndex(u"ds_doc_no")).toString());
    EXPECT_EQ(QStringLiteral("Paracetamol , 500 mg tab [1000001]"),
              rows.valueAt(0, rows.fieldIndex(u"name")));
    // Row 1 is lot B2, expiring 2025-06-30, ahead of A1 on 2026-01-31. The indexes refer to rows
    // of the latest search.
    EXPECT_EQ(std::vector<int>{1}, picker.firstExpiringRows());  // B2 expires first; the order stays
    EXPECT_EQ(QStringLiteral("Y"), rows.valueAt(1, rows.fieldIndex(u"first_expiry")).toString());
    // Marking the rows must not move the cursor, because takeLot works on the current row.
    EXPECT_EQ(0, rows.position());
    EXPECT_EQ(3, picker.search(12, {}, true).rowCount());
    // The search text is matched without its outer spaces and without regard to case: " ors "
    // finds "ORS".
    EXPECT_EQ(1, picker.search(12, QStringLiteral(" ors "), true).rowCount());
    EXPECT_TRUE(picker.firstExpiringRows().empty());

    // An issue entered after the summary was computed is taken off its lot.
    db.database().runSql(
        "insert into ds_substockout (ds_substockout_id,stock_department_id,ds_substockout_date,input_date) "
        "values "
        "(9,12,'2024-02-28 10:00:00','2024-03-02 10:00:00');"
        "insert into ds_substockout_detail (ds_substockout_detail_id,ds_substockout_id,icode,lot_no,qty_out,"
        "ds_substockin_detail_id) values (91,9,'1000001','A1',12,101);");
    // 30 - 12 = 18. The issue is dated 28 February, inside the summarised month, but was entered
    // on 2 March, after the computation on 1 March. Going by the document date alone would miss it
    // and offer 30.
    EXPECT_EQ(18, picker.search(12, QStringLiteral("1000001"), false).value(u"qty_balance").toInt());
}

TEST_F(DwSubStockOutTest, issueIsEnteredLotByLotAndWritesItsCardLinesWithTheDocument)
{
    DwSubStockOutEditor editor(db.source(), session, ui);
    editor.open(12, kNow);
    EXPECT_EQ(QStringLiteral("2567-0001"), editor.header().value(u"ds_doc_no").toString());
    EXPECT_EQ(QStringLiteral("รพ.สต.บ้านนา"), editor.departmentName());
    EXPECT_EQ(2, editor.receivers().rowCount());
    // The result tells the return to the store from an ordinary receiver; false is not a failure.
    // The emergency room chosen next is accepted, and its code 02 is found in the saved header.
    EXPECT_TRUE(editor.chooseReceiver(DwSubStockOutEditor::kReturnToStore));
    EXPECT_FALSE(editor.chooseReceiver(QStringLiteral("ห้องฉุกเฉิน")));

    DwSelectProductInSubStock picker(db.source());
    RecordSet& rows = picker.search(12, {}, true);
    rows.first();
    editor.takeLot(rows);
    // Taking a lot proposes all it holds as the quantity, and the same figure becomes the upper
    // limit. The user lowers it from there.
    EXPECT_EQ(30, editor.entry().qty);
    EXPECT_EQ(30, editor.entry().maxQty);
    EXPECT_EQ(QStringLiteral("มีสินค้า  30 ชิ้น "), editor.entry().balanceLabel);
    editor.entry().qty = 12;
    ASSERT_TRUE(editor.putEntry());
    // Lines are kept one to a lot. Were the second entry added as another line, the document would
    // issue 12 + 10 = 22 instead of 10.
    editor.takeLot(rows);  // the same lot again replaces its line
    editor.entry().qty = 10;
    ASSERT_TRUE(editor.putEntry());
    EXPECT_EQ(1, editor.lines().rowCount());
    rows.last();  // 1000002 holds nothing: taken after the message, refused by "ตกลง"
    editor.takeLot(rows);
    EXPECT_EQ(DwSubStockOutEditor::kLotEmpty, ui.messages.last());
    EXPECT_FALSE(editor.putEntry());
    EXPECT_EQ(DwSubStockOutEditor::kQuantityMissing, ui.messages.last());

    // This call spends the request to check again. The later calls therefore get as far as the
    // date question and then the write.
    EXPECT_FALSE(editor.save());
    EXPECT_EQ(DwSubStockOutEditor::kCheckAgain, ui.messages.last());
    // A date two years off is a slip unless the user says otherwise.
    editor.header().edit();
    editor.header().setValue(u"ds_substockout_date", kNow.addYears(2));
    // Answers the question about the date with no. The save then returns false, and the document
    // stays open for the date to be put right.
    ui.confirmAnswers = {false};
    EXPECT_FALSE(editor.save());
    editor.header().edit();
    editor.header().setValue(u"ds_substockout_date", kNow);
    ASSERT_TRUE(editor.save());

    const RecordSet header = db.source().getDataSet("select * from ds_substockout");
    EXPECT_EQ(QStringLiteral("2567-0001"), header.value(u"ds_doc_no").toString());
    EXPECT_EQ(QStringLiteral("02"), header.value(u"ds_paysubto_code").toString());
    EXPECT_EQ(editor.issueId(), header.value(u"ds_substockout_id").toLongLong());
    // Restricted to item 1000001 because the seed already holds an OUT line for 1000002.
    const RecordSet card = db.source().getDataSet(
        "select income,qty_out,balance,income_bylot,balance_bylot,ds_substockin_detail_id,staff,"
        "ds_substockout_detail_id from ds_substockcard where inv_type='OUT' and icode='1000001'");
    ASSERT_EQ(1, card.rowCount());
    // The item goes from 30 + 5 = 35 to 25 with 10 issued, and lot A1 from 30 to 20. The last
    // number is the receipt line, which ties the card line to its lot.
    EXPECT_EQ((std::vector<int>{35, 10, 25, 30, 20, 101}),
              (std::vector<int>{card.valueAt(0, 0).toInt(), card.valueAt(0, 1).toInt(),
                                card.valueAt(0, 2).toInt(), card.valueAt(0, 3).toInt(),
                                card.valueAt(0, 4).toInt(), card.valueAt(0, 5).toInt()}));
    EXPECT_EQ(QStringLiteral("pharm"), card.valueAt(0, 6).toString());
    // The document has a single line, so the query yields its id. The card must point to that line
    // and not just to the document.
    EXPECT_EQ(count("select ds_substockout_detail_id from ds_substockout_detail"),
              card.valueAt(0, 7).toLongLong());
    expectCleanCard();
    EXPECT_EQ(20, picker.search(12, QStringLiteral("1000001"), false).value(u"qty_balance").toInt());
}

TEST_F(DwSubStockOutTest, anIssueBeyondWhatTheLotStillHoldsIsRefusedAndWritesNothing)
{
    DwSubStockOutEditor editor(db.source(), session, ui);
    // Lot B2 holds 5 at this moment, so the entry is accepted in full. The shortage arises
    // afterwards, which means that save itself has to look at the lot again.
    fill(editor, db.source(), 102, 5);
    // Another station issued 2 of lot B2 meanwhile.
    db.database().runSql(
        "insert into ds_substockout (ds_substockout_id,stock_department_id,ds_substockout_date,input_date) "
        "values "
        "(9,12,'2024-03-09 10:00:00','2024-03-09 10:00:00');"
        "insert into ds_substockout_detail (ds_substockout_detail_id,ds_substockout_id,icode,lot_no,qty_out,"
        "ds_substockin_detail_id) values (91,9,'1000001','B2',2,102);");
    // The first call just asks for the check. The second attempts the write and throws, since 5
    // are wanted and 5 - 2 = 3 are left.
    EXPECT_FALSE(editor.save());
    try {
        editor.save();
        ADD_FAILURE() << "saved beyond the lot";
    } catch (const UserError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("B2"))) << e.what();
    }
    // The one issue is the other station's, inserted above without card lines. The card therefore
    // still has its 4 seeded lines, which shows that neither part of the refused document was
    // written.
    EXPECT_EQ(1, count("select count(*) from ds_substockout"));
    EXPECT_EQ(4, count("select count(*) from ds_substockcard"));
    EXPECT_EQ(1, editor.lines().rowCount());  // the editor keeps what the user entered
}

TEST_F(DwSubStockOutTest, listShowsIssuesAndDeletesLinesAndIssuesLeavingTheCard)
{
    DwSubStockOutEditor editor(db.source(), session, ui);
    fill(editor, db.source(), 101, 4);
    editor.save();
    ASSERT_TRUE(editor.save());
    const qint64 id = editor.issueId();

    DwSubStockOutList list(db.source(), session, ui);
    list.open();
    EXPECT_EQ(QStringList{QStringLiteral("รพ.สต.บ้านนา")}, list.departmentNames());
    // The session already has department 12, yet adding is refused until a department has been
    // chosen in the list itself.
    EXPECT_FALSE(list.canAdd());
    EXPECT_EQ(DwSubStockOutList::kChooseDepartment, ui.messages.last());
    // The end date counts as a whole day: the issue made at 09:30 is found with the same date at
    // both ends.
    RecordSet& issues = list.show(kNow.date(), kNow.date());
    ASSERT_EQ(1, issues.rowCount());
    EXPECT_EQ(QStringLiteral("ห้องฉุกเฉิน"), issues.value(u"payto").toString());
    RecordSet& lines = list.showLines(id);
    ASSERT_EQ(1, lines.rowCount());
    // 4 issued at the receipt price of 0.8 make 3.2.
    EXPECT_DOUBLE_EQ(3.2, lines.value(u"total_price").toDouble());

    DWSubStockOutEditPrice price(db.source());
    price.open(lines.value(u"ds_substockout_detail_id").toLongLong());
    price.setPrice(2);
    // Replaces the typed 2 by the price of the receipt line, 0.8. The price is changed once more
    // before save, so the 1.1 read back is the one that was set last.
    price.takeReceiptPrice();
    EXPECT_DOUBLE_EQ(0.8, price.price());
    price.setPrice(1.1);
    price.save();
    EXPECT_DOUBLE_EQ(1.1, db.source().sqlData("select out_price from ds_substockout_detail").toDouble());

    // Another department becomes every online window's department.
    list.offerAllDepartments();
    EXPECT_EQ(2, list.departmentNames().size());
    list.chooseDepartment(QStringLiteral("รพ.สต.ดอนแก้ว"));
    // The choice is written to the shared session, not kept in the list alone. Department 13 has
    // no issues, so the same dates now show nothing.
    EXPECT_EQ(13, session.dwDepartmentId);
    EXPECT_TRUE(list.canAdd());
    EXPECT_EQ(0, list.show(kNow.date(), kNow.date()).rowCount());
    list.chooseDepartment(QStringLiteral("รพ.สต.บ้านนา"));

    // Uses the line id from the rows loaded by showLines, before the department was switched and
    // switched back.
    list.deleteLine(lines.value(u"ds_substockout_detail_id").toLongLong());
    EXPECT_EQ(DwSubStockOutList::kLineDeleted, ui.messages.last());
    EXPECT_EQ(0, count("select count(*) from ds_substockout_detail"));
    // The first answer is a cancelled input and the second the typed word. deleteIssue asks for it
    // on both calls, and the cancelled one deletes nothing.
    ui.inputAnswers = {std::nullopt, QStringLiteral("Ok")};
    EXPECT_FALSE(list.deleteIssue(id));
    EXPECT_TRUE(list.deleteIssue(id));
    EXPECT_EQ(DwSubStockOutList::kIssueDeleted, ui.messages.last());
    EXPECT_EQ(0, count("select count(*) from ds_substockout"));
    // 4 seeded lines and the 1 written by save. Deleting the line and the issue takes nothing off
    // the card.
    EXPECT_EQ(5, count("select count(*) from ds_substockcard"));
}

// Two workstations of the unit issue from lot A1 (30) at once, 20 each,
// through their own orvane-dw sessions: one issue is written, the other
// refused, and the card stays clean.
TEST_F(DwSubStockOutTest, twoWorkstationsIssuingOneLotNeverTakeMoreThanItHolds)
{
    test::DwServerProcess server(db.database());
    std::atomic<int> issued{0};
    std::atomic<int> refused{0};
    // Holds both stations until each has done its preliminary save, so that the two writing calls
    // start together and compete for the lot.
    std::latch ready(2);
    std::vector<std::thread> stations;
    for (int s = 0; s < 2; ++s) {
        // Connection, user interface and editor are made inside the thread, one set to a station.
        // The variables captured by reference outlive the threads because of the joins below.
        stations.emplace_back([&] {
            try {
                DwSource dw(server.endpoint());
                test::ScriptedUi stationUi;
                DwSubStockOutEditor editor(dw, session, stationUi);
                fill(editor, dw, 101, 20);
                editor.save();
                ready.arrive_and_wait();
                if (editor.save())
                    ++issued;
            } catch (const UserError&) {
                // The refusal is the expected outcome for one station, so it is counted. Other
                // errors are reported as failures in the handler below; an exception leaving a
                // thread function would end the whole test program.
                ++refused;
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        });
    }
    // The counters and tables are read after both threads have ended.
    for (auto& t : stations)
        t.join();
    EXPECT_EQ(1, issued.load());
    EXPECT_EQ(1, refused.load());
    // The two would need 40 of the 30 in the lot. One issue of 20 is stored, and the newest card
    // line shows the 30 - 20 = 10 that remain.
    EXPECT_EQ(20, count("select sum(qty_out) from ds_substockout_detail"));
    EXPECT_EQ(10,
              count("select balance_bylot from ds_substockcard order by ds_substockcard_id desc limit 1"));
    expectCleanCard();
}

}  // namespace
