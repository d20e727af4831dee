/*
 * Takes requisitions from a new form to an accepted document: opened with provisional numbers,
 * filled by picking items or from reorder points, checked, saved, reopened and closed to changes
 * once accepted. Two databases play the data centre and the unit; the editor reads stock and
 * writes documents on the first and takes unit names and the minimums for picking from the second.
 * Saving needs two valid presses, the first of which asks the user to check again. Tests then read
 * the tables with SQL, and two of them cover the list of a unit's requisitions.
 */
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "core/util/DocumentDate.h"
#include "online/DwPrList.h"
#include "online/DwPrListEditor.h"

#include <gtest/gtest.h>

#include <set>

using namespace orvane;

namespace {

const QDate kDay(2024, 3, 5);  // BE 2567
constexpr qint64 kUnit = 12;
constexpr qint64 kStore = 1;

// Both roles on the private server: `dw` plays the data-centre database,
// `local` the unit's own database.
class DwPrListEditorTest : public ::testing::Test {
protected:
    DwPrListEditorTest()
    {
        session.currentLoginName = QStringLiteral("pharm");
        session.hospitalCode = QStringLiteral("07788");
        session.dwConnected = true;
        // The minimums differ between the databases, for Paracetamol 100 here and 120 in the unit,
        // so an expected quantity shows which one was read. Ibuprofen is below its minimum but has
        // pcu 'N'. Department 13 belongs to another unit and must not show up in this one's list.
        dw.database().runSql(
            "insert into stock_warehouse values (1,'คลังยา รพ.'),(2,'คลังเวชภัณฑ์');"
            "insert into stock_department (department_id,department_name,status_active,oldcode) values "
            "(12,'รพ.สต.บ้านนา','Y','07788'),(13,'รพ.สต.อื่น','Y','09999');"
            "insert into ds_mainproduct (icode,warehouse_id,name,strength,units,istatus,pcu) values "
            "('1000001',1,'Paracetamol','500 mg','tab','Y','Y'),"
            "('1000002',1,'Amoxicillin','250 mg','cap','Y','Y'),"
            "('1000003',1,'ORS',NULL,'ซอง','Y','Y'),"
            "('1000004',1,'Ibuprofen','400 mg','tab','Y','N');"
            "insert into ds_subproduct (icode,department_id,name,strength,units,istatus,item_min,item_max) "
            "values "
            "('1000001',12,'Paracetamol','500 mg','tab','Y',100,500),"
            "('1000002',12,'Amoxicillin','250 mg','cap','Y',50,200),"
            "('1000003',12,'ORS',NULL,'ซอง','Y',30,100),"
            "('1000004',12,'Ibuprofen','400 mg','tab','Y',40,100);");
        local.database().runSql(
            "insert into ds_subproduct (icode,department_id,units,item_min) values "
            "('1000001',0,'เม็ด',120),('1000002',0,'แคปซูล',60),('1000003',0,'ซอง',30);");
        // Paracetamol: February holds two lots (60 + 15 = 75 after its
        // movements), January 400; the latest month counts.
        summary("25670131", "2567", "01", {{"1000001", 0, 400, 0, 0}, {"1000002", 100, 20, 0, 0}});
        summary("25670229", "2567", "02",
                {{"1000001", 50, 30, 10, 10},
                 {"1000001", 0, 15, 0, 0},
                 {"1000002", 120, 0, 0, 70},
                 {"1000003", 10, 30, 0, 0},
                 {"1000004", 5, 0, 0, 0}});
    }

    // One lot's movements in a month; its balance is income + qtyIn - hosxpOut - qtyOut.
    struct SummaryLine {
        const char* icode;
        int income, qtyIn, hosxpOut, qtyOut;
    };
    void summary(const char* code, const char* year, const char* month,
                 std::initializer_list<SummaryLine> lines)
    {
        std::string sql = std::string(
                              "insert into ds_substock_summary (substock_summary_code,department_id,"
                              "peroid_year,peroid_month) values ('") +
                          code + "',12,'" + year + "','" + month + "');";
        // Lots are numbered within one call, so two lines of the same item become two lots, whose
        // balances are added when stock is read.
        int lot = 0;
        for (const SummaryLine& l : lines)
            sql += std::string(
                       "insert into ds_substock_summary_detail (substock_summary_code,department_id,icode,"
                       "ds_substockin_detail_id,name,income,qty_in,hosxp_out,qty_out) values ('") +
                   code + "',12,'" + l.icode + "'," + std::to_string(++lot) + ",'" + l.icode + "'," +
                   std::to_string(l.income) + "," + std::to_string(l.qtyIn) + "," +
                   std::to_string(l.hosxpOut) + "," + std::to_string(l.qtyOut) + ");";
        dw.database().runSql(sql);
    }

    // Each call gives a separate editor with its own count of presses over the same databases and
    // session, which is how tests reopen a saved requisition or carry on under another login.
    DwPrListEditor editor() { return DwPrListEditor(dw.source(), local.source(), session, ui); }

    // A new requisition from store 1 with the given items and quantities.
    DwPrListEditor filled(std::initializer_list<std::pair<const char*, int>> items, const QDate& day = kDay)
    {
        // The quantity is set after pickItem, because picking puts in its own proposal, such as 45
        // for Paracetamol, and would overwrite it. The store is chosen here because save refuses
        // without one.
        DwPrListEditor e = editor();
        e.open(kUnit, 0, day);
        e.chooseWarehouse(QStringLiteral("คลังยา รพ."));
        for (const auto& [icode, qty] : items) {
            e.appendLine();
            e.pickItem({QString::fromLatin1(icode), QStringLiteral("item ") + QString::fromLatin1(icode)});
            e.lines().edit();
            e.lines().setValue(u"qty_in", qty);
            e.lines().post();
        }
        return e;
    }

    // Saves with both presses.
    qint64 saveTwice(DwPrListEditor& e)
    {
        // The first press must refuse and the second must save. Both use EXPECT because gtest's
        // ASSERT macros cannot stand in a function that returns a value. The id is read after
        // saving, since until then the header shows a provisional one.
        EXPECT_FALSE(e.save());
        EXPECT_TRUE(e.save());
        return e.header().value(u"ds_subrequisition_id").toLongLong();
    }

    RecordSet row(qint64 id)
    {
        RecordSet r =
            dw.source().getDataSet("select * from ds_subrequisition where ds_subrequisition_id=?", {id});
        r.first();
        return r;
    }
    std::vector<qint64> lineIds(qint64 id)
    {
        std::vector<qint64> ids;
        const RecordSet r = dw.source().getDataSet(
            "select ds_subrequisition_detail_id from ds_subrequisition_detail where ds_subrequisition_id=?"
            " order by 1",
            {id});
        for (int i = 0; i < r.rowCount(); ++i)
            ids.push_back(r.valueAt(i, 0).toLongLong());
        return ids;
    }

    test::LocalDatabase dw{true};
    test::LocalDatabase local{true};
    SessionState session;
    test::ScriptedUi ui;
};

TEST_F(DwPrListEditorTest, newRequisitionShowsProvisionalIdAndNumberWithoutDrawingThem)
{
    // The counters hold the last number given out, so 40 and 6 appear as 41 and 0007. The document
    // counter has the Buddhist-era year in its name, which lets each year count by itself.
    dw.database().runSql(
        "insert into serial (name,serial_no) values ('ds_subrequisition_id',40),"
        "('ds_subrequisition_doc_2567',6),('ds_subrequisition_detail_id',500);");
    DwPrListEditor e = editor();
    e.open(kUnit, 0, kDay);
    EXPECT_EQ(41, e.header().value(u"ds_subrequisition_id").toLongLong());
    EXPECT_EQ(QStringLiteral("2567-0007"), e.header().value(u"ds_doc_no").toString());
    EXPECT_EQ(kDay, e.header().value(u"ds_subrequisition_date").toDate());
    EXPECT_EQ(kDay, e.header().value(u"ds_use_date").toDate());
    EXPECT_EQ(kUnit, e.header().value(u"department_id").toLongLong());
    e.appendLine();
    // This append finds one line already present, which gives 1 + 501 + 129999 = 130501 below.
    e.appendLine();
    // lines present + next counter value + the department followed by 9999
    EXPECT_EQ(1 + 501 + 129999, e.lines().value(u"ds_subrequisition_detail_id").toLongLong());
    EXPECT_EQ(41, e.lines().value(u"ds_subrequisition_id").toLongLong());
    // Opening a form must not use up a number: an abandoned requisition would otherwise leave a
    // gap.
    EXPECT_EQ(40, dw.source().sqlInteger("select serial_no from serial where name='ds_subrequisition_id'"));
}

TEST_F(DwPrListEditorTest, storeIsChosenOncePerEditingSession)
{
    DwPrListEditor e = editor();
    e.open(kUnit, 0, kDay);
    EXPECT_TRUE(e.chooseWarehouse(QStringLiteral("คลังเวชภัณฑ์")));
    // A second choice is refused, and the first store, 2, stays in both the editor and the header.
    EXPECT_FALSE(e.chooseWarehouse(QStringLiteral("คลังยา รพ.")));
    EXPECT_EQ(2, e.warehouseId());
    EXPECT_EQ(2, e.header().value(u"warehouse_id").toLongLong());
}

TEST_F(DwPrListEditorTest, checksRunInOrderAndOnlyTheFirstValidPressAsksToCheck)
{
    DwPrListEditor e = editor();
    e.open(kUnit, 0, kDay);
    e.appendLine();
    e.pickItem({QStringLiteral("1000001"), QStringLiteral("Paracetamol")});
    // No store is chosen yet, so the check on it ends this press. The next press meets quantity 0.
    // The third is the first valid one, so it asks to check again and writes nothing; the fourth
    // saves.
    EXPECT_FALSE(e.save());
    e.chooseWarehouse(QStringLiteral("คลังยา รพ."));
    e.lines().edit();
    e.lines().setValue(u"qty_in", 0);
    e.lines().post();
    EXPECT_FALSE(e.save());
    e.lines().edit();
    e.lines().setValue(u"qty_in", 25);
    e.lines().post();
    EXPECT_FALSE(e.save());
    EXPECT_EQ(0, dw.source().sqlInteger("select count(*) from ds_subrequisition"));
    EXPECT_TRUE(e.save());
    EXPECT_EQ((QStringList{DwPrListEditor::kChooseStore, DwPrListEditor::kQuantityMissing,
                           DwPrListEditor::kCheckAgain}),
              ui.messages);

    const RecordSet saved = row(e.header().value(u"ds_subrequisition_id").toLongLong());
    // There is no counter row for 2567 yet, so numbering starts at 0001.
    EXPECT_EQ(QStringLiteral("2567-0001"), saved.value(u"ds_doc_no").toString());
    EXPECT_EQ(QStringLiteral("pharm"), saved.value(u"staff").toString());
    EXPECT_EQ(kUnit, saved.value(u"department_id").toLongLong());
    EXPECT_EQ(kStore, saved.value(u"warehouse_id").toLongLong());
    EXPECT_TRUE(saved.isNull(saved.fieldIndex(u"staff_approve")));
    const RecordSet line = dw.source().getDataSet("select * from ds_subrequisition_detail");
    ASSERT_EQ(1, line.rowCount());
    EXPECT_EQ(25, line.value(u"qty_in").toInt());
    EXPECT_EQ(saved.value(u"ds_subrequisition_id"), line.value(u"ds_subrequisition_id"));
}

TEST_F(DwPrListEditorTest, aLineQuantityThatIsNotAWholeNumberAboveZeroIsRefusedNamingTheLine)
{
    DwPrListEditor e = editor();
    e.open(kUnit, 0, kDay);
    e.chooseWarehouse(QStringLiteral("คลังยา รพ."));
    e.appendLine();
    e.pickItem({QStringLiteral("1000001"), QStringLiteral("Paracetamol")});
    e.appendLine();
    e.pickItem({QStringLiteral("1000002"), QStringLiteral("Amoxicillin")});
    e.lines().edit();
    e.lines().setValue(u"qty_in", -50);
    e.lines().post();
    EXPECT_FALSE(e.save());
    EXPECT_FALSE(e.save());  // no second press saves it either
    const QString refusal = QStringLiteral("รายการที่ 2: จำนวนต้องเป็นจำนวนเต็มมากกว่า 0");
    EXPECT_EQ((QStringList{refusal, refusal}), ui.messages);
    EXPECT_EQ(0, dw.source().sqlInteger("select count(*) from ds_subrequisition_detail"));
}

TEST_F(DwPrListEditorTest, itemListedThreeTimesIsReportedTwice)
{
    DwPrListEditor e = filled({{"1000001", 5}, {"1000002", 5}, {"1000001", 5}, {"1000001", 5}});
    EXPECT_FALSE(e.save());
    // The code is listed once for each repeat after its first line, so three lines give it twice;
    // 1000002, listed once, is not named.
    EXPECT_EQ(QStringList{DwPrListEditor::kDuplicates + QStringLiteral("\n1000001\n1000001")}, ui.messages);
    // A refused press is not the first press.
    EXPECT_EQ(0, e.checkCount());
}

TEST_F(DwPrListEditorTest, numbersFollowEachOtherInAYearAndStartAgainInTheNext)
{
    DwPrListEditor first = filled({{"1000001", 5}});
    const qint64 a = saveTwice(first);
    DwPrListEditor second = filled({{"1000002", 5}});
    const qint64 b = saveTwice(second);
    // 2 January 2025 is in the year 2568, whose own counter has not been used, so the form shows
    // 0001 even though two requisitions were saved before.
    DwPrListEditor nextYear = filled({{"1000003", 5}}, QDate(2025, 1, 2));
    EXPECT_EQ(QStringLiteral("2568-0001"), nextYear.header().value(u"ds_doc_no").toString());
    const qint64 c = saveTwice(nextYear);
    EXPECT_EQ(QStringLiteral("2567-0001"), row(a).value(u"ds_doc_no").toString());
    EXPECT_EQ(QStringLiteral("2567-0002"), row(b).value(u"ds_doc_no").toString());
    EXPECT_EQ(QStringLiteral("2568-0001"), row(c).value(u"ds_doc_no").toString());
    EXPECT_EQ(b, a + 1);
}

TEST_F(DwPrListEditorTest, resavingGivesEveryLineAFreshIdKeepsTheNumberAndClearsTheConfirmer)
{
    DwPrListEditor e = filled({{"1000001", 5}, {"1000002", 7}});
    e.header().edit();
    // With Y, saving stores the current login name in staff_approve; with N, as further down, it
    // clears the field again. The name in staff stays pharm although nurse does the second save.
    e.header().setValue(u"approve_yn", QStringLiteral("Y"));
    const qint64 id = saveTwice(e);
    EXPECT_EQ(QStringLiteral("pharm"), row(id).value(u"staff_approve").toString());
    const std::vector<qint64> before = lineIds(id);

    session.currentLoginName = QStringLiteral("nurse");
    DwPrListEditor again = editor();
    again.open(kUnit, id, kDay);
    EXPECT_TRUE(again.storeLocked());
    EXPECT_FALSE(again.chooseWarehouse(QStringLiteral("คลังเวชภัณฑ์")));
    again.header().setValue(u"approve_yn", QStringLiteral("N"));
    EXPECT_EQ(id, saveTwice(again));

    const RecordSet saved = row(id);
    EXPECT_TRUE(saved.isNull(saved.fieldIndex(u"staff_approve")));
    EXPECT_EQ(QStringLiteral("pharm"), saved.value(u"staff").toString());
    EXPECT_EQ(QStringLiteral("2567-0001"), saved.value(u"ds_doc_no").toString());
    const std::vector<qint64> after = lineIds(id);
    ASSERT_EQ(2u, after.size());
    // Lines get new ids at each save, so an id kept from before a save no longer finds its line.
    for (qint64 fresh : after)
        EXPECT_TRUE(std::find(before.begin(), before.end(), fresh) == before.end());
    EXPECT_EQ(1, dw.source().sqlInteger("select count(*) from ds_subrequisition"));
}

TEST_F(DwPrListEditorTest, pickingTakesLocalUnitAndMinimumAndAsksTheDistanceToTheLatestBalance)
{
    DwPrListEditor e = editor();
    e.open(kUnit, 0, kDay);
    e.chooseWarehouse(QStringLiteral("คลังยา รพ."));
    e.appendLine();
    // Unit name and minimum come from the unit's database: the centre would give tab and 100, and
    // so propose 25 instead of 120 - 75 = 45. January's 400 must not be added to the balance or
    // replace it.
    e.pickItem({QStringLiteral("1000001"), QStringLiteral("Paracetamol , 500 mg tab [1000001]")});
    // February: (50 + 0) + (30 + 15) - (10 + 10) = 75; local minimum 120.
    EXPECT_EQ(QStringLiteral("เม็ด"), e.lines().value(u"unit_name").toString());
    EXPECT_EQ(120, e.lines().value(u"item_min").toInt());
    EXPECT_EQ(75, e.lines().value(u"balance").toInt());
    EXPECT_EQ(45, e.lines().value(u"qty_in").toInt());
    EXPECT_EQ(QStringLiteral("Paracetamol , 500 mg tab [1000001]"),
              e.lines().value(u"product_name").toString());

    // Amoxicillin holds 120 - 70 = 50 against a local minimum of 60.
    e.appendLine();
    e.pickItem({QStringLiteral("1000002"), QStringLiteral("Amoxicillin")});
    EXPECT_EQ(10, e.lines().value(u"qty_in").toInt());

    // ORS holds 40 over a minimum of 30: nothing to order.
    e.appendLine();
    e.pickItem({QStringLiteral("1000003"), QStringLiteral("ORS")});
    EXPECT_EQ(40, e.lines().value(u"balance").toInt());
    // The difference 30 - 40 = -10 is held at 0. The line is still added, but save would refuse it
    // until a quantity is entered.
    EXPECT_EQ(0, e.lines().value(u"qty_in").toInt());

    // A cancelled pick leaves the line empty.
    e.appendLine();
    e.pickItem({});
    EXPECT_EQ(QString(), e.lines().value(u"icode").toString());
    EXPECT_EQ(QString(), e.lines().value(u"product_name").toString());
    EXPECT_EQ(0, e.lines().value(u"qty_in").toInt());
}

TEST_F(DwPrListEditorTest, reorderFillAddsOnlyOfferedItemsBelowTheirMinimumWithoutRemovingLines)
{
    DwPrListEditor e = editor();
    e.open(kUnit, 0, kDay);
    EXPECT_EQ(-1, e.fillFromReorderPoints());
    EXPECT_EQ(QStringList{DwPrListEditor::kChooseStoreFirst}, ui.messages);

    e.chooseWarehouse(QStringLiteral("คลังยา รพ."));
    e.appendLine();
    e.pickItem({QStringLiteral("1000001"), QStringLiteral("Paracetamol")});
    // Paracetamol 75 < 100, Amoxicillin 50 = 50 (not below), ORS 40 > 30,
    // Ibuprofen 5 < 40 but not offered to units.
    EXPECT_EQ(1, e.fillFromReorderPoints());
    ASSERT_EQ(2, e.lines().rowCount());
    e.lines().last();
    EXPECT_EQ(QStringLiteral("1000001"), e.lines().value(u"icode").toString());
    // Unlike picking, this fill takes the centre's minimum, so the proposal is 100 - 75 = 25; the
    // name of the unit still comes from the local database. Paracetamol is added although a line
    // for it is already there.
    EXPECT_EQ(100, e.lines().value(u"item_min").toInt());
    EXPECT_EQ(75, e.lines().value(u"balance").toInt());
    EXPECT_EQ(25, e.lines().value(u"qty_in").toInt());
    EXPECT_EQ(QStringLiteral("เม็ด"), e.lines().value(u"unit_name").toString());
    EXPECT_EQ(QStringLiteral("Paracetamol , 500 mg tab [1000001]"),
              e.lines().value(u"product_name").toString());
    EXPECT_EQ(QStringLiteral("2567-0001"), e.header().value(u"ds_doc_no").toString());

    // The duplicate it made is reported by the next save.
    EXPECT_FALSE(e.save());
    EXPECT_EQ(DwPrListEditor::kDuplicates + QStringLiteral("\n1000001"), ui.messages.last());
}

TEST_F(DwPrListEditorTest, requisitionAcceptedWhileOpenIsNotOverwritten)
{
    DwPrListEditor e = filled({{"1000001", 5}});
    const qint64 id = saveTwice(e);
    const std::vector<qint64> before = lineIds(id);

    DwPrListEditor again = editor();
    again.open(kUnit, id, kDay);
    again.lines().edit();
    again.lines().setValue(u"qty_in", 99);
    again.lines().post();
    // This press comes before the acceptance and the next one after it. The editor opened the
    // requisition while it was still free, so the second press has to look at the database again
    // to notice the change.
    EXPECT_FALSE(again.save());
    dw.database().runSql("update ds_subrequisition set accept_yn='Y',accept_staff='store' where 1=1;");
    EXPECT_FALSE(again.save());
    EXPECT_EQ(DwPrListEditor::kAccepted, ui.messages.last());
    // Unchanged ids show that the old lines were not replaced, since a save would have given new
    // ones. The quantity stays 5, not 99.
    EXPECT_EQ(before, lineIds(id));
    EXPECT_EQ(5, dw.source().sqlInteger("select qty_in from ds_subrequisition_detail"));
}

TEST_F(DwPrListEditorTest, listShowsTheUnitsRequisitionsAndRefusesToEditAcceptedOnes)
{
    DwPrListEditor e = filled({{"1000001", 5}, {"1000002", 3}});
    const qint64 id = saveTwice(e);
    ui.messages.clear();

    DwPrList list(dw.source(), session, ui);
    ASSERT_TRUE(list.open(QStringLiteral("12:รพ.สต.บ้านนา")));
    EXPECT_EQ(QStringList{QStringLiteral("รพ.สต.บ้านนา")}, list.departmentNames());
    EXPECT_EQ(kUnit, list.departmentId());
    // The last day of the range is included, as kDay is the requisition's own date. The second
    // range starts one day later and finds none.
    EXPECT_EQ(1, list.show(kDay.addDays(-7), kDay).rowCount());
    EXPECT_EQ(QStringLiteral("คลังยา รพ."), list.requisitions().value(u"warehouse_name").toString());
    EXPECT_EQ(0, list.show(kDay.addDays(1), kDay.addDays(8)).rowCount());
    EXPECT_EQ(2, list.showLines(id).rowCount());
    EXPECT_TRUE(list.canAdd());
    // The last show returned no rows, so canEdit cannot go by what is displayed. After the update
    // below, the same id is refused without a new show.
    EXPECT_TRUE(list.canEdit(id));
    dw.database().runSql("update ds_subrequisition set accept_yn='Y' where 1=1;");
    EXPECT_FALSE(list.canEdit(id));
    EXPECT_EQ(QStringList{DwPrList::kAccepted}, ui.messages);

    // A name that matches no department leaves none chosen, so adding is refused.
    list.chooseDepartment(QStringLiteral("ไม่มีหน่วยนี้"));
    EXPECT_FALSE(list.canAdd());
    EXPECT_EQ(DwPrList::kChooseDepartment, ui.messages.last());
}

TEST_F(DwPrListEditorTest, listTellsWhenNotConnectedOrTheUnitHasNoDepartment)
{
    DwPrList list(dw.source(), session, ui);
    session.dwConnected = false;
    // Without a connection, open fails. With one, but with a hospital code that no department has,
    // it succeeds with department 0 and a message.
    EXPECT_FALSE(list.open(QString()));
    session.dwConnected = true;
    session.hospitalCode = QStringLiteral("00000");
    EXPECT_TRUE(list.open(QString()));
    EXPECT_EQ(0, list.departmentId());
    EXPECT_EQ((QStringList{DwPrList::kNotConnected, DwPrList::kNoDepartment}), ui.messages);
}

TEST_F(DwPrListEditorTest, aDocumentDateMoreThanAYearAwayIsSavedOnlyWhenConfirmed)
{
    DwPrListEditor e = filled({{"1000001", 5}});
    if (e.header().state() == RecordSet::State::Browse)
        e.header().edit();
    e.header().setValue(u"ds_subrequisition_date", QDate(1957, 1, 1));  // 01/01/2500 typed for 2567
    e.header().post();
    // Three presses bring two questions: the first valid press asks to check again before the date
    // comes up, the second is declined and writes nothing, and the third asks about the date anew
    // and saves. Declining does not start the two presses over.
    ui.confirmAnswers = {false, true};
    EXPECT_FALSE(e.save());  // "check again"
    EXPECT_FALSE(e.save());  // declined: nothing written
    EXPECT_EQ(0, dw.source().sqlInteger("select count(*) from ds_subrequisition"));
    EXPECT_TRUE(e.save());
    // The question shows the date in the Buddhist era: 1957 + 543 = 2500.
    const QString asked = DocumentDate::kFarFromToday.arg(QStringLiteral("01/01/2500"));
    EXPECT_EQ(ui.questions, (QStringList{asked, asked}));
}

}  // namespace
