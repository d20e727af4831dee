/*
 * Tests how a unit takes goods into its sub-stock, either by confirming an issue from the hospital
 * or by entering a receipt from elsewhere. Editors load or collect the lines, check them, ask for
 * a second press, and then write a receipt header, its lines and entries on a running stock card.
 * The list classes are checked before and after, to see that a received issue is marked and that a
 * receipt can be found and deleted. Most tests work directly on a local database; two go through a
 * real server, to try a failure halfway and two stations at once. After postings, a ledger check
 * goes over the whole card.
 */
#include "DwServerProcess.h"
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "core/util/UserError.h"
#include "online/DwSource.h"
#include "online/DwSubStockInEditor.h"
#include "online/DwSubStockInIncomeEditor.h"
#include "online/DwSubStockInList.h"
#include "online/DwSubStockInListIncome.h"
#include "online/DwSubstockinPCUEditor.h"
#include "stock/LedgerVerifier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

using namespace orvane;

namespace {

// A fixed moment handed to the editors, so that stored dates can be compared exactly.
const QDateTime kNow(QDate(2024, 3, 10), QTime(14, 7, 9));

// The hospital issued stockout 5 (against requisition 7) to unit 12: 10 of
// 1000001 with 2 free from lot "a1 " (the unit's card already knows lot
// "A1": 3 of it, 7 of the item), and 4 of 1000002, which the unit has not
// paired with an item of its own.
class DwSubStockInTest : public ::testing::Test {
protected:
    DwSubStockInTest()
    {
        session.currentLoginName = QStringLiteral("pharm");
        session.dwConnected = true;
        session.dwDepartmentId = 12;
        // Issue 6 belongs to unit 13 and is there to be left out of unit 12's lists. The stock-in
        // price of 0.75 differs from the issue's 0.8 on purpose, so a test can tell which one was
        // used. The card counter is set to 2 to match the two seeded card rows; left lower, the
        // next entry would take an id already in use.
        db.database().runSql(
            "insert into stock_warehouse values (1,'คลังยา รพ.');"
            "insert into stock_department (department_id,department_name,status_active,oldcode) values "
            "(12,'รพ.สต.บ้านนา','Y','07788'),(13,'รพ.สต.ดอนแก้ว','Y','07789');"
            "insert into ds_mainproduct (icode,warehouse_id,name,strength,units,istatus,pcu) values "
            "('1000001',1,'Paracetamol','500 mg','tab','Y','Y'),('1000002',1,'ORS',NULL,'ซอง','Y','Y');"
            "insert into s_drugitems (icode,name,strength,units) values "
            "('P000001','พาราเซตามอล','500mg','เม็ด');"
            "insert into ds_pcu_icode (icode,department_id,pcu_icode) values ('1000001',12,'P000001');"
            "insert into ds_subproduct (icode,department_id,name,units,istatus) values "
            "('1000001',12,'Paracetamol','tab','Y'),('1000002',12,'ORS','ซอง','Y');"
            "insert into ds_stockin_detail (ds_stockin_detail_id,icode,qty_in,in_price,expire_date,lot_no,"
            "sum_price) values (11,'1000001',500,0.75,'2026-01-31','A1',375),"
            "(12,'1000002',100,4.0,'2025-06-30','O-1',400);"
            "insert into ds_subrequisition (ds_subrequisition_id,ds_doc_no,warehouse_id,department_id) "
            "values "
            "(7,'2567-0007',1,12);"
            "insert into ds_stockout (ds_stockout_id,ds_doc_no,ds_stockout_date,warehouse_id,"
            "stock_department_id,staff,ds_subrequisition_id) values "
            "(5,'2567-0031','2024-03-06 10:00:00',1,12,'store',7),"
            "(6,'2567-0032','2024-03-07 10:00:00',1,13,'store',NULL);"
            "insert into ds_stockout_detail (ds_stockout_detail_id,ds_stockout_id,icode,ds_stockin_detail_id,"
            "lot_no,qty_out,qty_free,price,has_stock) values "
            "(51,5,'1000001',11,'a1 ',10,2,0.8,'Y'),(52,5,'1000002',12,'O-1',4,NULL,4.0,'Y'),"
            "(61,6,'1000001',11,'A1',5,0,0.8,'Y');"
            "insert into ds_substockcard (ds_substockcard_id,department_id,icode,inv_datetime,inv_type,"
            "lot_no,income,qty_in,qty_out,balance,income_bylot,balance_bylot) values "
            "(1,12,'1000001','2024-02-01','IN','A1',0,3,0,3,0,3),"
            "(2,12,'1000001','2024-02-02','IN','B2',3,4,0,7,0,4);"
            "insert into serial (name,serial_no) values ('ds_substockcard_id',2);");
    }

    // Recomputes the unit's card and fails on a difference that has no explanation, or on a lot
    // below zero. It is called after postings, to catch balances that look right in one row but do
    // not follow from the rows before.
    void expectCleanCard()
    {
        const LedgerVerifier verifier(db.source(), CardBook::onlineSubStock());
        for (const auto& b : verifier.verify())
            EXPECT_TRUE(b.explained()) << b.what.toStdString();
        EXPECT_TRUE(verifier.negativeLots().empty());
    }

    qint64 count(const char* sql) { return db.source().sqlInteger(QString::fromUtf8(sql)); }

    // A member and not a static, so each test gets a new database with only the seeded rows and
    // can count rows exactly.
    test::LocalDatabase db{true};
    SessionState session;
    test::ScriptedUi ui;
};

TEST_F(DwSubStockInTest, waitingListShowsTheUnitsIssuesWithRequisitionAndLines)
{
    DwSubStockInList list(db.source(), session, ui);
    list.open();
    EXPECT_EQ(QStringList{QStringLiteral("รพ.สต.บ้านนา")}, list.departmentNames());
    // The issue was made at 10:00 on 6 March, and the range ends on that date, so the last day has
    // to count in full.
    RecordSet& issues = list.show(QDate(2024, 3, 1), QDate(2024, 3, 6), false, {});
    ASSERT_EQ(1, issues.rowCount());
    EXPECT_EQ(QStringLiteral("2567-0007"), issues.value(u"req_doc").toString());
    EXPECT_EQ(QStringLiteral("N"), issues.value(u"receive").toString());
    EXPECT_EQ(QStringLiteral("คลังยา รพ."), issues.value(u"warehouse_name").toString());
    // Issue 6 of the other unit falls on 7 March, inside this range, so an empty list shows that
    // the unit is filtered.
    EXPECT_EQ(0, list.show(QDate(2024, 3, 7), QDate(2024, 3, 9), false, {}).rowCount());
    // Waiting: any date; the keyword looks into the lines' item names.
    EXPECT_EQ(1, list.show(QDate(2020, 1, 1), QDate(2020, 1, 1), true, {}).rowCount());
    EXPECT_EQ(1, list.show({}, {}, true, QStringLiteral("ORS")).rowCount());
    EXPECT_EQ(0, list.show({}, {}, true, QStringLiteral("Amoxy")).rowCount());

    RecordSet& lines = list.showLines(5);
    ASSERT_EQ(2, lines.rowCount());
    EXPECT_EQ(QStringLiteral("Paracetamol , 500 mg tab [1000001]"), lines.value(u"name").toString());
    // 10 at the stock-in price of 0.75 gives 7.5. The issue price of 0.8 would give 8, and
    // counting the 2 free ones would give 9.
    EXPECT_DOUBLE_EQ(7.5, lines.value(u"total_price").toDouble());
    EXPECT_EQ(QDate(2026, 1, 31), lines.value(u"expire_date").toDate());
    EXPECT_TRUE(list.canReceive(5));
}

TEST_F(DwSubStockInTest, confirmationWritesCardHeaderAndLinesWithFreeGoodsOnTheItemOnly)
{
    DwSubStockInEditor editor(db.source(), session, ui);
    editor.open(5, kNow);
    // Item 1000002 has no pair in the unit. This is only reported on opening and does not stop the
    // confirmation further down.
    EXPECT_EQ((QStringList{QStringLiteral("พบรายการที่ไม่มีการจับคู่ ใน HOSxP จำนวน : 1 รายการ")}), ui.messages);
    ASSERT_EQ(2, editor.lines().rowCount());
    editor.lines().first();
    EXPECT_EQ(QStringLiteral("P000001"), editor.lines().value(u"hosxp_icode").toString());
    EXPECT_EQ(QStringLiteral("พาราเซตามอล , 500mg เม็ด [P000001]"),
              editor.lines().value(u"hosxp_name").toString());
    // The line shows 10 without the 2 free ones, which come in when the card is written.
    EXPECT_EQ(10, editor.lines().value(u"qty_in").toInt());
    EXPECT_DOUBLE_EQ(0.8, editor.lines().value(u"in_price").toDouble());
    EXPECT_EQ(QStringLiteral("2567-0031"), editor.header().value(u"ds_doc_no").toString());

    // The first press only asks the user to check again and writes nothing; the second one saves.
    EXPECT_FALSE(editor.confirm());
    EXPECT_EQ(DwSubStockInEditor::kCheckAgain, ui.messages.last());
    EXPECT_EQ(0, count("select count(*) from ds_substockin"));
    ASSERT_TRUE(editor.confirm());

    RecordSet header = db.source().getDataSet("select * from ds_substockin");
    ASSERT_EQ(1, header.rowCount());
    EXPECT_EQ(QStringLiteral("00"), header.value(u"ds_substockin_type_code").toString());
    EXPECT_EQ(5, header.value(u"ds_stockout_id").toLongLong());
    EXPECT_EQ(12, header.value(u"department_id").toLongLong());
    EXPECT_EQ(1, header.value(u"warehouse_id").toLongLong());
    EXPECT_EQ(kNow, header.value(u"ds_substockin_date").toDateTime());
    EXPECT_EQ(editor.receiptId(), header.value(u"ds_substockin_id").toLongLong());
    // Each receipt line keeps the id of the issue line it came from, here 51 and 52.
    EXPECT_EQ(2, count("select count(*) from ds_substockin_detail where ds_substockin_id=(select"
                       " ds_substockin_id from ds_substockin) and ds_stockout_detail_id in (51,52)"));

    // 10 + 2 free onto a lot holding 3 of an item holding 7.
    const RecordSet card = db.source().getDataSet(
        "select c.income,c.qty_in,c.balance,c.income_bylot,c.balance_bylot,c.inv_type,c.staff,c.inv_datetime,"
        "c.ds_stockin_detail_id from ds_substockcard c join ds_substockin_detail d"
        " on d.ds_substockin_detail_id=c.ds_substockin_detail_id where c.icode='1000001'");
    ASSERT_EQ(1, card.rowCount());
    // In order: item income 7, quantity 12, item balance 19, lot income 3, lot balance 13. The
    // item takes 10 plus 2 free, so 7 + 12 = 19, but the lot takes only the 10, so 3 + 10 = 13.
    // The lot income of 3 also shows that "a1 " was matched with the card's "A1" despite case and
    // trailing space.
    EXPECT_EQ(
        (std::vector<int>{7, 12, 19, 3, 13}),
        (std::vector<int>{card.valueAt(0, 0).toInt(), card.valueAt(0, 1).toInt(), card.valueAt(0, 2).toInt(),
                          card.valueAt(0, 3).toInt(), card.valueAt(0, 4).toInt()}));
    EXPECT_EQ(QStringLiteral("IN"), card.valueAt(0, 5).toString());
    EXPECT_EQ(QStringLiteral("pharm"), card.valueAt(0, 6).toString());
    EXPECT_EQ(kNow, card.valueAt(0, 7).toDateTime());
    EXPECT_EQ(11, card.valueAt(0, 8).toLongLong());
    // A new lot starts at 0 while the item's income is its balance in the unit.
    EXPECT_EQ(0, count("select income_bylot from ds_substockcard where icode='1000002'"));
    // The free quantity of this line is null and counts as nothing, so the lot ends at 4.
    EXPECT_EQ(4, count("select balance_bylot from ds_substockcard where icode='1000002'"));
    expectCleanCard();

    DwSubStockInList list(db.source(), session, ui);
    list.open();
    // A received issue is refused with a message, so that it cannot be taken in a second time from
    // the list.
    EXPECT_FALSE(list.canReceive(5));
    EXPECT_EQ(DwSubStockInList::kReceived, ui.messages.last());
    EXPECT_EQ(QStringLiteral("Y"),
              list.show(QDate(2024, 3, 6), QDate(2024, 3, 6), false, {}).value(u"receive"));
    EXPECT_EQ(0, list.show({}, {}, true, {}).rowCount());
    EXPECT_EQ(QStringLiteral("Y"), list.showLines(5).value(u"substock_receive").toString());

    // Opened again, the receipt only re-saves its date: no second card line.
    DwSubStockInEditor again(db.source(), session, ui);
    again.open(5, kNow.addDays(1));
    EXPECT_FALSE(again.isNew());
    // A receipt that exists already still needs both presses.
    EXPECT_FALSE(again.confirm());
    EXPECT_TRUE(again.confirm());
    EXPECT_EQ(1, count("select count(*) from ds_substockin"));
    // The two seeded rows plus the two of the first confirmation.
    EXPECT_EQ(4, count("select count(*) from ds_substockcard"));
    EXPECT_EQ(kNow.addDays(1),
              db.source().sqlData("select ds_substockin_date from ds_substockin").toDateTime());
}

TEST_F(DwSubStockInTest, checksRefuseLinesWithoutExpiryOrLotBeforeTheTwoPresses)
{
    struct Case {
        const char* change;
        QString message;
    };
    for (const Case& c :
         {Case{"expire_date", DwSubStockInEditor::kNoExpiry}, Case{"lot_no", DwSubStockInEditor::kNoLot}}) {
        // A new editor for each case, so a value blanked in the previous round does not carry
        // over; nothing was saved in between.
        DwSubStockInEditor editor(db.source(), session, ui);
        editor.open(5, kNow);
        // Only the last line is blanked, so the check has to go through all lines and not stop
        // after a good first one.
        editor.lines().last();
        editor.lines().edit();
        editor.lines().setValue(QString::fromLatin1(c.change), QVariant());
        editor.lines().post();
        EXPECT_FALSE(editor.confirm());
        // A second press must not get past the check: a line with a missing value is refused each
        // time.
        EXPECT_FALSE(editor.confirm());
        EXPECT_EQ(c.message, ui.messages.last());
    }
    EXPECT_EQ(0, count("select count(*) from ds_substockin"));
}

// A fault part-way (the lines cannot be written, after the card lines and
// the header were) leaves nothing on the server, through orvane-dw.
TEST_F(DwSubStockInTest, aConfirmationThatFailsPartWayLeavesNothingOnTheServer)
{
    // The trigger makes the database itself refuse the receipt lines, which are written after the
    // card and the header. Those earlier writes are what has to be rolled back.
    db.database().runSql(
        "create trigger refuse_lines before insert on ds_substockin_detail for each row "
        "signal sqlstate '45000' set message_text='lines refused';");
    test::DwServerProcess server(db.database());
    DwSource dw(server.endpoint());
    DwSubStockInEditor editor(dw, session, ui);
    editor.open(5, kNow);
    EXPECT_FALSE(editor.confirm());
    EXPECT_THROW(editor.confirm(), DatabaseError);
    EXPECT_EQ(0, count("select count(*) from ds_substockin"));
    // Only the two seeded card rows remain.
    EXPECT_EQ(2, count("select count(*) from ds_substockcard"));
    // The editor must still regard the receipt as new. If it believed the header was saved, the
    // next attempt would merely update a row that does not exist.
    EXPECT_TRUE(editor.isNew());

    db.database().runSql("drop trigger refuse_lines;");
    // One press is enough now, because the failed attempt did not take back the first press.
    EXPECT_TRUE(editor.confirm());
    EXPECT_EQ(4, count("select count(*) from ds_substockcard"));
    expectCleanCard();
}

// Two workstations of the unit confirm the same issue at once, each through
// its own orvane-dw session: one receipt, one set of card lines.
TEST_F(DwSubStockInTest, twoWorkstationsConfirmingOneIssueReceiveItOnce)
{
    test::DwServerProcess server(db.database());
    std::atomic<int> received{0};
    std::atomic<int> refused{0};
    std::latch opened(2);  // both see the issue waiting before either confirms
    std::vector<std::thread> stations;
    for (int s = 0; s < 2; ++s) {
        stations.emplace_back([&] {
            // An exception that left the thread function would end the whole test program, so
            // every outcome is caught here and counted or reported.
            try {
                DwSource dw(server.endpoint());
                test::ScriptedUi stationUi;
                DwSubStockInEditor editor(dw, session, stationUi);
                editor.open(5, kNow);
                // The first press writes nothing; it brings both stations to the point where the
                // next press saves.
                editor.confirm();
                opened.arrive_and_wait();
                // Both reach this call at nearly the same time. One saves and returns true, the
                // other finds the issue taken and gets a UserError, which is counted as refused.
                if (editor.confirm())
                    ++received;
            } catch (const UserError&) {
                ++refused;
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        });
    }
    for (auto& t : stations)
        t.join();
    EXPECT_EQ(1, received.load());
    EXPECT_EQ(1, refused.load());
    EXPECT_EQ(1, count("select count(*) from ds_substockin"));
    EXPECT_EQ(2, count("select count(*) from ds_substockin_detail"));
    // Two seeded rows and two from the single receipt; a second posting would make six.
    EXPECT_EQ(4, count("select count(*) from ds_substockcard"));
    expectCleanCard();
}

TEST_F(DwSubStockInTest, otherReceiptPostsItsCardAndTheListCorrectsPricesAndDeletes)
{
    // The source has type code 02, the same code the saved receipt is expected to carry.
    db.database().runSql("insert into ds_substockin_from values ('F1',12,'อบต.บ้านนา','02');");
    // 6 May 2024 at 14:07:09 gives the date as 20240506, a dash, and then 140709 followed by three
    // more digits.
    EXPECT_EQ(QStringLiteral("20240506-140709077"),
              DwSubStockInIncomeEditor::defaultReference(QDateTime(QDate(2024, 5, 6), QTime(14, 7, 9))));
    DwSubStockInIncomeEditor editor(db.source(), session, ui);
    editor.open(12, 0, kNow);
    EXPECT_FALSE(editor.chooseType(QStringLiteral("รับเข้าอื่นๆ")));
    EXPECT_TRUE(editor.chooseType(QStringLiteral("รับเข้าจากหน่วยงานอื่น")));
    ASSERT_EQ(1, editor.sources().rowCount());
    editor.chooseSource(QStringLiteral("อบต.บ้านนา"));
    editor.appendLine(kNow.date());
    // A new line proposes an expiry 30 days after the given date, so 10 March becomes 9 April
    // 2024.
    EXPECT_EQ(kNow.date().addDays(30), editor.lines().value(u"expire_date").toDate());
    editor.pickItem({QStringLiteral("1000001"), QStringLiteral("Paracetamol , 500 mg tab [1000001]")});
    editor.lines().edit();
    // Quantity 0 and the missing lot are both wrong here. The lot is reported first, and the
    // quantity is refused once the lot is filled in.
    editor.lines().setValue(u"qty_in", 0);
    editor.lines().setValue(u"in_price", 1.25);
    editor.lines().post();
    EXPECT_FALSE(editor.save());  // no lot
    EXPECT_EQ(DwSubStockInIncomeEditor::kNoLot, ui.messages.last());
    editor.lines().edit();
    editor.lines().setValue(u"lot_no", QStringLiteral("b2"));
    editor.lines().post();
    EXPECT_FALSE(editor.save());  // quantity 0
    // Pressing again does not push a quantity of 0 through.
    EXPECT_FALSE(editor.save());
    editor.lines().edit();
    editor.lines().setValue(u"qty_in", 6);
    editor.lines().post();
    // Refused attempts did not count as the first press, so the corrected receipt is asked about
    // once more before it is saved.
    EXPECT_FALSE(editor.save());
    EXPECT_EQ(DwSubStockInIncomeEditor::kCheckAgain, ui.messages.last());
    ASSERT_TRUE(editor.save());

    const RecordSet receipt = db.source().getDataSet("select * from ds_substockin");
    EXPECT_EQ(QStringLiteral("02"), receipt.value(u"ds_substockin_type_code").toString());
    EXPECT_EQ(QStringLiteral("F1"), receipt.value(u"ds_substockin_from_code").toString());
    EXPECT_EQ(QStringLiteral("pharm"), receipt.value(u"staff").toString());
    // The item goes from 7 to 13 and lot B2 from 4 to 10, although the lot was typed as b2.
    EXPECT_EQ(13, count("select balance from ds_substockcard order by ds_substockcard_id desc limit 1"));
    EXPECT_EQ(10,
              count("select balance_bylot from ds_substockcard order by ds_substockcard_id desc limit 1"));
    expectCleanCard();
    const qint64 id = receipt.value(u"ds_substockin_id").toLongLong();

    DwSubStockInListIncome list(db.source(), session, ui);
    list.open();
    ASSERT_EQ(1, list.show(kNow.date(), kNow.date(), {}).rowCount());
    EXPECT_EQ(QStringLiteral("รับเข้าจากหน่วยงานอื่น"), list.receipts().value(u"ds_substockin_type_name"));
    // Without dates, the first eight characters of the document number are enough to find the
    // receipt.
    EXPECT_EQ(1, list.show({}, {}, receipt.value(u"ds_doc_no").toString().left(8)).rowCount());
    // The name has no strength, unlike "500 mg" in the waiting list, because the unit's own
    // product row was seeded without one.
    EXPECT_EQ(QStringLiteral("Paracetamol ,   tab [1000001]"), list.showLines(id).value(u"name").toString());

    DwSubstockinPCUEditor prices(db.source());
    prices.open(id);
    prices.lines().edit();
    // The edit is left without a post; save has to take it along.
    prices.lines().setValue(u"in_price", 1.5);
    prices.save();
    EXPECT_DOUBLE_EQ(1.5, db.source().sqlData("select in_price from ds_substockin_detail").toDouble());

    // The scripted answers are used in order: the first is turned down and deletes nothing, the
    // second is accepted.
    ui.inputAnswers = {QStringLiteral("no"), QStringLiteral("ok")};
    EXPECT_FALSE(list.deleteReceipt(id));
    EXPECT_EQ(QStringLiteral("invalid passcode"), ui.messages.last());
    EXPECT_TRUE(list.deleteReceipt(id));
    EXPECT_EQ(DwSubStockInListIncome::kRecalculate, ui.messages.last());
    // Counts cannot be negative, so a sum of 0 means that both tables are empty.
    EXPECT_EQ(
        0, count("select count(*) from ds_substockin") + count("select count(*) from ds_substockin_detail"));
    // Two seeded rows and the one posted by the receipt. Deleting removes the header and lines but
    // leaves the card row, which is why the user is told to recalculate.
    EXPECT_EQ(3, count("select count(*) from ds_substockcard"));
}

}  // namespace
