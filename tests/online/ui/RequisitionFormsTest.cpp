/*
 * Drives the requisition windows as a user would, by pressing buttons found by their Thai captions
 * and reading the grids behind them. Two local databases play the data centre and the unit, and
 * the forms use their sources directly, with no server process between. ScriptedUi stands in for
 * message and question boxes: it records what was said and asked and replies from a prepared list.
 * Each test gets a fresh fixture, so the seeded rows and the recorded messages never carry over.
 * Several tests also keep a picture of the window they leave behind.
 */
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "TestApp.h"
#include "core/scripthost/ScriptRunner.h"
#include "core/ui/GridModel.h"
#include "core/ui/RecordSetGrid.h"
#include "core/util/ThaiCalendar.h"
#include "online/ui/DWProductSubStockConfigForm.h"
#include "online/ui/DwHospitalRequisitionForm.h"
#include "online/ui/DwPrListEditForm.h"
#include "online/ui/DwPrListForm.h"
#include "online/ui/DwProductMainSelectForm.h"
#include "online/ui/dwSubProductConfigEditForm.h"
#include "reports/StoredReport.h"
#include "reports/StoredReportFile.h"
#include "stock/StockCardPosting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <algorithm>

using namespace orvane;

namespace {

using test::button;

// Registered during static initialisation, before any test runs. GoogleTest takes ownership of the
// environment, so it must not be deleted here; the variable exists only to make the call happen.
testing::Environment* const kWidgets = testing::AddGlobalTestEnvironment(new test::WidgetEnvironment);

// Seeds unit 12 with two items that are both short of stock, which is what gives the reorder
// button and the suggestion column something to show. The forms keep pointers or references to
// these members, so a form must not outlive the fixture; the tests create theirs inside the test
// body.
class RequisitionFormsTest : public ::testing::Test {
protected:
    RequisitionFormsTest()
    {
        session.currentLoginName = QStringLiteral("pharm");
        session.hospitalCode = QStringLiteral("07788");
        session.dwConnected = true;
        session.dwDepartmentId = 12;
        // The February summary leaves 40 + 20 = 60 of Paracetamol and 10 of Amoxicillin. Both lie
        // under their item_min of 100 and 50, so the reorder button brings in two lines. Raising a
        // balance above its minimum would change the row counts expected below.
        dw.database().runSql(
            "insert into stock_warehouse values (1,'คลังยา รพ.สมเด็จ'),(2,'คลังเวชภัณฑ์');"
            "insert into stock_department (department_id,department_name,status_active,oldcode) values "
            "(12,'รพ.สต.บ้านนา','Y','07788'),(13,'รพ.สต.ดอนแก้ว','Y','07789');"
            "insert into ds_subdrugtype values ('01',13,'ยาเม็ด');"
            "insert into ds_mainproduct (icode,warehouse_id,name,strength,units,istatus,pcu,from_his) values "
            "('1000001',1,'Paracetamol','500 mg','tab','Y','Y','HOSxP'),"
            "('1000002',1,'Amoxicillin','250 mg','cap','Y','Y','HOSxP');"
            "insert into ds_subproduct (icode,department_id,name,strength,units,istatus,item_min,item_max,"
            "from_his) values ('1000001',12,'Paracetamol','500 mg','tab','Y',100,500,'HOSxP'),"
            "('1000002',12,'Amoxicillin','250 mg','cap','Y',50,200,'HOSxP');"
            "insert into ds_substock_summary (substock_summary_code,department_id,peroid_year,peroid_month) "
            "values ('25670229',12,'2567','02');"
            "insert into ds_substock_summary_detail (substock_summary_code,department_id,icode,"
            "ds_substockin_detail_id,name,income,qty_in,hosxp_out,qty_out) values "
            "('25670229',12,'1000001',1,'Paracetamol',40,20,0,0),('25670229',12,'1000002',2,'Amoxicillin',10,"
            "0,0,0);");
        // The unit's own database holds its items under department_id 0, with the same minimums as
        // the data-centre rows of department 12.
        local.database().runSql(
            "insert into ds_subproduct (icode,department_id,units,item_min) values "
            "('1000001',0,'เม็ด',100),('1000002',0,'แคปซูล',50);");
    }

    test::LocalDatabase dw{true};
    test::LocalDatabase local{true};
    SessionState session;
    test::ScriptedUi ui;
};

TEST_F(RequisitionFormsTest, editorWindowSavesOnTheSecondPressAndTheListShowsIt)
{
    DwPrListEditForm form(dw.source(), local.source(), session, ui, 12, 0);
    // The warehouse is chosen before the reorder button is pressed, since the items to fetch
    // belong to a warehouse.
    form.editor().chooseWarehouse(QStringLiteral("คลังยา รพ.สมเด็จ"));
    ASSERT_NE(nullptr, button(form, QStringLiteral("ดึงข้อมูลสินค้าไกล้หมด ROP มาใช้")));
    button(form, QStringLiteral("ดึงข้อมูลสินค้าไกล้หมด ROP มาใช้"))->click();
    EXPECT_EQ(2, form.findChild<RecordSetGrid*>()->model()->rowCount());
    test::keepPicture(form, QStringLiteral("DwPrListEditForm.png"));
    button(form, QStringLiteral("บันทึก"))->click();
    // A dialog that hasn't finished has the result 0, which equals QDialog::Rejected. The check
    // therefore says only that the first press did not accept the form.
    EXPECT_EQ(QDialog::Rejected, form.result());
    button(form, QStringLiteral("บันทึก"))->click();
    EXPECT_EQ(QDialog::Accepted, form.result());
    // The whole list is compared, so the first press must give exactly one message and the second
    // must save silently.
    EXPECT_EQ((QStringList{DwPrListEditor::kCheckAgain}), ui.messages);

    DwPrListForm::Links links;
    // Links carries plain addresses; everything it points to must live as long as the form built
    // from it.
    links.dw = &dw.source();
    links.local = &local.source();
    links.session = &session;
    links.ui = &ui;
    links.departmentLabel = QStringLiteral("12:รพ.สต.บ้านนา");
    DwPrListForm list(links);
    auto* requisitions = list.findChild<RecordSetGrid*>(QStringLiteral("requisitions"));
    auto* lines = list.findChild<RecordSetGrid*>(QStringLiteral("lines"));
    ASSERT_TRUE(requisitions && lines);
    EXPECT_EQ(1, requisitions->model()->rowCount());
    // Making a row current is what fills the lines grid, so its count is read only afterwards. The
    // two lines are the ones saved by the editor above.
    requisitions->setCurrentRow(0);
    EXPECT_EQ(2, lines->model()->rowCount());
    test::keepPicture(list, QStringLiteral("DwPrListForm.png"));
}

TEST_F(RequisitionFormsTest, setupWindowAndItemEditorShowTheUnitsItems)
{
    auto* config = new DWProductSubStockConfigForm(dw.source(), local.source(), session, ui);
    EXPECT_EQ(2, config->findChild<RecordSetGrid*>(QStringLiteral("items"))->model()->rowCount());
    test::keepPicture(*config, QStringLiteral("DWProductSubStockConfigForm.png"));
    config->close();

    dwSubProductConfigEditForm editor(dw.source(), local.source(), ui, 12, QStringLiteral("1000001"));
    editor.lockExisting(true);
    test::keepPicture(editor, QStringLiteral("dwSubProductConfigEditForm.png"));
    // Saving the item without touching it must leave the stored row as it was, so the name is read
    // back from the database instead of from the form.
    button(editor, QStringLiteral("บันทึกรายการ"))->click();
    EXPECT_EQ(
        QStringLiteral("Paracetamol"),
        dw.source().sqlString("select name from ds_subproduct where icode='1000001' and department_id=12"));

    DwProductMainSelectForm picker(dw.source(), ui, 1, false, true);
    // The text is set before the window is shown, and pending events are processed before the rows
    // are read. Both item names contain an "a", so both are expected.
    picker.setInitialText(QStringLiteral("a"));
    picker.show();
    QApplication::processEvents();
    EXPECT_EQ(2, picker.rows().rowCount());
    test::keepPicture(picker, QStringLiteral("DwProductMainSelectForm.png"));
}

// Beside the quantity the editor shows the consumption-based suggestion of the
// unit's last closed months, and its button fills the quantities from it.
TEST_F(RequisitionFormsTest, editorShowsAndFillsTheConsumptionSuggestion)
{
    // Two closed months just before this one: Paracetamol used 90 and 110,
    // Amoxicillin nothing; the newer month leaves 40 and 10.
    const QDate thisMonth(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    std::string sql;
    for (int back : {2, 1}) {
        const QDate m = thisMonth.addMonths(-back);
        // The code is Buddhist year, month and day, so October 2024 gives 25671028. Day 28 exists
        // in every month, which avoids working out the month's last day.
        const std::string code =
            (buddhistYearText(m) + monthText(m.month()) + QStringLiteral("28")).toStdString();
        sql +=
            "insert into ds_substock_summary (substock_summary_code,department_id,peroid_year,peroid_month) "
            "values ('" +
            code + "',12,'" + buddhistYearText(m).toStdString() + "','" + monthText(m.month()).toStdString() +
            "');"
            "insert into ds_substock_summary_detail (substock_summary_code,department_id,icode,"
            "ds_substockin_detail_id,name,income,qty_in,hosxp_out,qty_out) values ('" +
            code + "',12,'1000001',1,'Paracetamol',200," + (back == 2 ? "0,90" : "0,110") + ",0),('" + code +
            "',12,'1000002',2,'Amoxicillin',10,0,0,0);";
    }
    // With these rows the newest month leaves 200 - 110 = 90 of Paracetamol and 10 of Amoxicillin.
    // Both are still under their minimums of 100 and 50, so the reorder button again brings in two
    // lines.
    dw.database().runSql(sql);

    DwPrListEditForm form(dw.source(), local.source(), session, ui, 12, 0);
    form.editor().chooseWarehouse(QStringLiteral("คลังยา รพ.สมเด็จ"));
    button(form, QStringLiteral("ดึงข้อมูลสินค้าไกล้หมด ROP มาใช้"))->click();
    auto* grid = form.findChild<RecordSetGrid*>();
    // The column is looked up by its heading, so the test survives a change in column order. A
    // missing heading leaves -1 and stops the test before any cell is read.
    int amcColumn = -1;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() ==
            QStringLiteral("แนะนำ (AMC)"))
            amcColumn = c;
    ASSERT_GE(amcColumn, 0);
    // The three closed months are these two and February 2567 (used 0): AMC
    // 200 / 3, target 2, stock 90: 44 for Paracetamol (row 2, after Amoxicillin).
    EXPECT_EQ(grid->model()->index(1, amcColumn).data().toString(), QStringLiteral("44"));
    // Amoxicillin was not used in any of the three months, so its average is 0 and the 10 in stock
    // already covers the target. The suggestion stops at 0 instead of going negative.
    EXPECT_EQ(grid->model()->index(0, amcColumn).data().toString(), QStringLiteral("0"));
    button(form, QStringLiteral("ดึงจำนวนแนะนำ (AMC) มาใช้"))->click();
    // Record positions start at 0, so this is the second line, Paracetamol, the same one as grid
    // row 1 above.
    form.editor().lines().moveTo(1);
    // The average use is (90 + 110 + 0) / 3 = 66.7 a month. Two months' worth is 133.3, and less
    // the 90 in stock that is 43.3, rounded up to 44. The button has replaced the quantity the
    // reorder button put there.
    EXPECT_EQ(form.editor().lines().value(u"qty_in").toInt(), 44);
    test::keepPicture(form, QStringLiteral("DwPrListEditForm-AMC.png"));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('\n').toStdString();
}

// The hospital store's window: the confirmed requisition, its lines with the
// shortage, and the lots proposed first expiry first; issuing writes the
// issue and the requisition leaves the list.
TEST_F(RequisitionFormsTest, hospitalWindowProposesLotsAndIssues)
{
    // The lot expiring later, L-JUN, has the lower id and is inserted first, so a proposal made in
    // id order would fail the test. Paracetamol has 40 + 50 = 90 against the 70 asked, but neither
    // lot covers it alone. Amoxicillin has no receipt at all and is there to cause the shortage.
    dw.database().runSql(
        "insert into ds_stockin (ds_stockin_id,ds_stockin_date,warehouse_id) values (1,'2024-02-01',1);"
        "insert into ds_stockin_detail (ds_stockin_detail_id,ds_stockin_id,icode,qty_in,qty_free,in_price,"
        "expire_date,lot_no) values (11,1,'1000001',40,0,2.5,'2026-06-30','L-JUN'),"
        "(12,1,'1000001',50,0,2.0,'2025-12-31','L-DEC');"
        "insert into ds_subrequisition (ds_subrequisition_id,ds_doc_no,ds_subrequisition_date,warehouse_id,"
        "department_id,approve_yn,staff_approve) values (7,'2567-0007','2024-03-04',1,12,'Y','pharm');"
        "insert into ds_subrequisition_detail (ds_subrequisition_detail_id,ds_subrequisition_id,icode,"
        "product_name,qty_in) values (70,7,'1000001','Paracetamol 500 mg',70),"
        "(71,7,'1000002','Amoxicillin 250 mg',20);");
    StockCardPosting receipts(dw.source(), CardBook::mainStock());
    for (auto [lot, qty] : {std::pair{11, 40}, {12, 50}}) {
        CardMovement m;
        m.kind = CardMovement::Kind::Receipt;
        m.store = 1;
        m.icode = QStringLiteral("1000001");
        // The lot takes the id of its receipt line, 11 or 12, so the card movement and the seeded
        // document refer to the same stock.
        m.lotId = m.documentLineId = lot;
        m.lotNo = lot == 11 ? QStringLiteral("L-JUN") : QStringLiteral("L-DEC");
        m.qty = qty;
        m.when = QDateTime(QDate(2024, 2, 1), QTime(9, 0));
        receipts.add(m);
    }
    // Posted before the form is built, because the form already shows its proposal when it is
    // first read, with no row selected by the test.
    receipts.save();

    DwHospitalRequisitionForm::Links links;
    links.dw = &dw.source();
    links.local = &local.source();
    links.session = &session;
    links.ui = &ui;
    DwHospitalRequisitionForm form(links);
    auto* requisitions = form.findChild<RecordSetGrid*>(QStringLiteral("requisitions"));
    auto* proposal = form.findChild<RecordSetGrid*>(QStringLiteral("proposal"));
    ASSERT_TRUE(requisitions && proposal);
    EXPECT_EQ(1, requisitions->model()->rowCount());
    // Both rows are Paracetamol: 50 from the December lot, then the remaining 20 from the June
    // lot. An item with nothing in stock adds no row.
    ASSERT_EQ(2, proposal->model()->rowCount());
    // Column 3 of the proposal holds the lot number. L-DEC expires on 2025-12-31, ahead of L-JUN
    // on 2026-06-30, so it comes first.
    EXPECT_EQ(QStringLiteral("L-DEC"), form.desk().proposal().valueAt(0, 3).toString());
    EXPECT_EQ((QStringList{QStringLiteral("1000002: asked 20, issued 0")}), form.desk().shortages());
    test::keepPicture(form, QStringLiteral("DwHospitalRequisitionForm.png"));

    ui.messages.clear();
    button(form, QStringLiteral("จ่ายตามใบเบิก"))->click();
    // One issue line is written for each proposed lot. The shortage of Amoxicillin does not hold
    // back the rest of the requisition.
    EXPECT_EQ(2, dw.source().sqlInteger("select count(*) from ds_stockout_detail"));
    EXPECT_EQ(0, requisitions->model()->rowCount());
}
}  // namespace

// Closing a window from its own button must also remove the MDI frame around it, not just hide the
// contents. Both kinds of window are created up front but added to the area one at a time, so an
// empty list after each close speaks for that window alone.
TEST_F(RequisitionFormsTest, closeLeavesNoEmptyFrameInTheMainWindow)
{
    DwPrListForm::Links links;
    links.dw = &dw.source();
    links.local = &local.source();
    links.session = &session;
    links.ui = &ui;
    QMdiArea area;
    for (QWidget* window :
         {static_cast<QWidget*>(new DwPrListForm(links)),
          static_cast<QWidget*>(new DWProductSubStockConfigForm(dw.source(), local.source(), session, ui))}) {
        QMdiSubWindow* frame = area.addSubWindow(window);
        // Without this attribute a closed frame is only hidden and would stay in the area's list
        // of subwindows.
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->show();
        button(*window, QStringLiteral("ปิด"))->click();
        // Qt deletes the closed frame through a deferred event, and no event loop is running here
        // to deliver it. Sending those events by hand makes the deletion happen before the list is
        // checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(area.subWindowList().isEmpty()) << window->metaObject()->className();
    }
}

// The editor asks before discarding only when something was typed: the first form is edited and
// gets asked, the second is left alone and closes at once.
TEST_F(RequisitionFormsTest, closingAnEditorWithTypedWorkAsksFirst)
{
    DwPrListEditForm form(dw.source(), local.source(), session, ui, 12, 0);
    form.show();
    // Takes the first field that accepts typing; which one it is doesn't matter, as an edit to the
    // form is all that is needed.
    QLineEdit* field = nullptr;
    for (QLineEdit* edit : form.findChildren<QLineEdit*>())
        if (!edit->isReadOnly() && !field)
            field = edit;
    ASSERT_NE(nullptr, field);
    // A key event takes the same path as real typing and makes the field emit textEdited, which
    // setText() would not do.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(field, &key);
    // The answers are used in order: the first press is told no and leaves the form open, the
    // second is told yes and closes it.
    ui.confirmAnswers = {false, true};
    button(form, QStringLiteral("ปิด"))->click();
    EXPECT_TRUE(form.isVisible());
    button(form, QStringLiteral("ปิด"))->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(ui.questions, (QStringList{EditorDialog::kDiscardQuestion, EditorDialog::kDiscardQuestion}));

    DwPrListEditForm untouched(dw.source(), local.source(), session, ui, 12, 0);
    untouched.show();
    button(untouched, QStringLiteral("ปิด"))->click();
    EXPECT_FALSE(untouched.isVisible());
    // The count is still the two from the first form, so the unedited one asked nothing.
    EXPECT_EQ(ui.questions.size(), 2);
}

// Printing from the list has to run the report's own program on the script host handed over in
// Links. The test swaps in a program that does nothing but set a global, then reads that global
// from the host it supplied; had another host run the program, this one would not have the value.
TEST_F(RequisitionFormsTest, printingARequisitionRunsTheReportsProgramOnTheRunsScriptHost)
{
    // The report's program leaves a global: it shows which host ran it.
    const std::vector<reports::StoredReport> starters = reports::StoredReportFile::readFolder(
        QString::fromStdString((test::sourceDir() / "schema/reports").string()));
    const auto requisition =
        std::find_if(starters.begin(), starters.end(),
                     [](const reports::StoredReport& r) { return r.name == DwPrList::kReportName; });
    ASSERT_NE(requisition, starters.end());
    // A copy is needed because the starters are const, and only its script is replaced. The layout
    // and queries stay as shipped, so the print runs as usual around the short program.
    reports::StoredReport report = *requisition;
    report.script = QStringLiteral("program main;\nbegin\n  SetGlobalValue('printed', 'yes');\nend.");
    report.save(dw.source());
    // curdate() makes the requisition today's on whatever day the test runs, so it doesn't age out
    // of a list that shows recent dates.
    dw.database().runSql(
        "insert into ds_subrequisition (ds_subrequisition_id,ds_doc_no,ds_subrequisition_date,warehouse_id,"
        "department_id) values (7,'2567-0007',curdate(),1,12);");
    // Declared before the list, so it is destroyed after it and the address in links.scriptHost
    // stays valid while the form exists.
    ScriptRunner host(local.source(), ui);
    DwPrListForm::Links links;
    links.dw = &dw.source();
    links.local = &local.source();
    links.session = &session;
    links.ui = &ui;
    links.scriptHost = &host;
    links.departmentLabel = QStringLiteral("12:รพ.สต.บ้านนา");
    DwPrListForm list(links);
    list.findChild<RecordSetGrid*>(QStringLiteral("requisitions"))->setCurrentRow(0);
    // The print opens a modal preview whose own event loop keeps click() from returning. The timer
    // must be set before the click: it fires inside that loop and closes the preview, and without
    // it the test would hang. If no modal window is up when it fires, it does nothing.
    QTimer::singleShot(0, &list, [] {
        if (QWidget* preview = QApplication::activeModalWidget())
            preview->close();
    });
    button(list, QStringLiteral("พิมพ์"))->click();
    EXPECT_EQ(host.state().global(QStringLiteral("printed")), QStringLiteral("yes"));
}
