/*
 * Follows 200 tablets through both stock books: requested by the unit, issued by the hospital,
 * received, carried into the March summary, and 30 of them sent back to the hospital's store in
 * April. Each stage takes its input from the one before, so the order is fixed: the acceptance
 * returns the stockoutId that is received, and the closed month supplies the lot that can be
 * picked. The dates are passed in explicitly to keep every movement on the right side of the month
 * end. Both ledgers are then verified and the unit's issue is printed to a PDF whose text is
 * searched.
 */
#include "../reports/GuiEnvironment.h"
#include "../reports/PdfText.h"
#include "DwServerProcess.h"
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "online/DwPrListEditor.h"
#include "online/DwSelectProductInSubStock.h"
#include "online/DwSource.h"
#include "online/DwSubStockInEditor.h"
#include "online/DwSubStockInList.h"
#include "online/DwSubStockOutEditor.h"
#include "online/DwSubStockOutList.h"
#include "online/DwSummaryCheckPointEditor.h"
#include "online/RequisitionAcceptance.h"
#include "reports/PdfReportOutput.h"
#include "reports/StoredReportFile.h"
#include "reports/StoredReportPrinter.h"
#include "stock/LedgerVerifier.h"
#include "stock/StockCardPosting.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

using namespace orvane;

namespace {

// Stores one report definition from the source tree in the given database, so it can be printed by
// name later. It returns void because ASSERT_TRUE requires that. A file that can't be opened
// records a fatal failure and leaves only this function; the calling test goes on.
void loadReport(DataSource& db, const char* name)
{
    QFile file(QString::fromStdString((test::sourceDir() / "schema/reports" / name).string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    reports::StoredReportFile::read(file.readAll(), file.fileName()).save(db);
}

// The road of goods through a real orvane-dw: the unit requests, the
// hospital accepts and issues, the unit receives the issue, closes the month
// and issues to a service point; the issue prints on its stored report.
TEST(SubStockRoad, requisitionAcceptedIssuedReceivedSummarisedAndIssuedAtTheUnitPrintsItsIssue)
{
    test::LocalDatabase hospital(true);
    test::LocalDatabase unit(true);
    // The ds_pcu_icode row pairs the hospital's item code with the unit's own for department 12,
    // which is why the receipt later counts no unpaired items. The unit's ds_subproduct row is
    // seeded directly here, as this test has no item setup step.
    hospital.database().runSql(
        "insert into stock_warehouse values (1,'คลังยา รพ.');"
        "insert into stock_department (department_id,department_name,status_active,oldcode) values "
        "(12,'รพ.สต.บ้านนา','Y','07788');"
        "insert into ds_paysubto (ds_paysubto_code,department_id,name) values ('02',12,'ห้องตรวจโรค');"
        "insert into ds_mainproduct (icode,warehouse_id,name,strength,units,istatus,pcu) values "
        "('1000001',1,'Paracetamol','500 mg','tab','Y','Y');"
        "insert into ds_subproduct (icode,department_id,name,strength,units,istatus) values "
        "('1000001',12,'Paracetamol','500 mg','tab','Y');"
        "insert into ds_pcu_icode (icode,department_id,pcu_icode) values ('1000001',12,'1000001');"
        "insert into ds_stockin (ds_stockin_id,ds_stockin_date,warehouse_id) values (1,'2024-02-01',1);"
        "insert into ds_stockin_detail (ds_stockin_detail_id,ds_stockin_id,icode,qty_in,qty_free,in_price,"
        "expire_date,lot_no) values (11,1,'1000001',500,0,0.75,'2026-01-31','P-1');");
    unit.database().runSql(
        "insert into ds_subproduct (icode,department_id,units,item_min) values "
        "('1000001',0,'เม็ด',200);");
    {
        // Posts the seeded receipt line to the main stock card. Lot id and document line id are
        // both 11, the ds_stockin_detail_id above, and the time falls on the receipt's own date.
        StockCardPosting receipt(hospital.source(), CardBook::mainStock());
        CardMovement m;
        m.icode = QStringLiteral("1000001");
        m.store = 1;
        m.lotId = m.documentLineId = 11;
        m.lotNo = QStringLiteral("P-1");
        m.qty = 500;
        m.when = QDateTime(QDate(2024, 2, 1), QTime(9, 0));
        receipt.add(m);
        receipt.save();
    }
    loadReport(hospital.source(), "CUSTOM-DS-SUBSTOCKOUT-01.report.xml");

    test::DwServerProcess server(hospital.database());
    // The client is declared after the server, so it is destroyed first and never outlives the
    // process it talks to.
    DwSource dw(server.endpoint());
    SessionState session;
    session.currentLoginName = QStringLiteral("pharm");
    session.hospitalCode = QStringLiteral("07788");
    session.dwConnected = true;
    session.dwDepartmentId = 12;
    test::ScriptedUi ui;

    // The unit's requisition, the hospital's acceptance and issue.
    DwPrListEditor requisition(dw, unit.source(), session, ui);
    // The explicit date puts the requisition in March 2024. The issue on 6 March and the receipt
    // on 8 March follow it, so all three belong to the month that is closed below.
    requisition.open(12, 0, QDate(2024, 3, 4));
    requisition.chooseWarehouse(QStringLiteral("คลังยา รพ."));
    requisition.appendLine();
    requisition.pickItem({QStringLiteral("1000001"), QStringLiteral("Paracetamol , 500 mg tab [1000001]")});
    // The first save only asks for another look, so its result is dropped; the second one has to
    // succeed before the header holds an id to accept.
    requisition.save();
    ASSERT_TRUE(requisition.save());
    const RequisitionAcceptance::Result issued =
        RequisitionAcceptance(hospital.source())
            .accept(requisition.header().value(u"ds_subrequisition_id").toLongLong(), QStringLiteral("store"),
                    true, QDateTime(QDate(2024, 3, 6), QTime(10, 0)));
    ASSERT_EQ(1, issued.lines);

    // The unit receives it.
    DwSubStockInList waiting(dw, session, ui);
    waiting.open();
    ASSERT_EQ(1, waiting.show({}, {}, true, {}).rowCount());
    // The stockoutId returned by the acceptance links the hospital's issue to the unit's receipt,
    // and it must still be open for receiving at this point.
    ASSERT_TRUE(waiting.canReceive(issued.stockoutId));
    DwSubStockInEditor receipt(dw, session, ui);
    receipt.open(issued.stockoutId, QDateTime(QDate(2024, 3, 8), QTime(9, 0)));
    EXPECT_EQ(0, receipt.unpairedCount());
    // Confirming works like saving: it is called twice and only the second result counts.
    receipt.confirm();
    ASSERT_TRUE(receipt.confirm());

    // March is closed; in April the unit issues from the summary's lot.
    SummaryProgress quiet;
    DwSummaryCheckPointEditor summary(dw, unit.source(), quiet, true);
    MonthSummaryRequest march;
    march.departmentId = 12;
    // The request takes the Buddhist year, so 2567 with month 3 is March 2024, the month of the
    // receipt.
    march.year = 2567;
    march.month = 3;
    summary.open(march);
    // This has to run after the receipt and before the picker. The summary then carries the 200
    // received, and the picker offers that balance as its single lot.
    summary.recalculateAndSave(QStringLiteral("pharm"));

    DwSubStockOutList issues(dw, session, ui);
    issues.open();
    issues.chooseDepartment(QStringLiteral("รพ.สต.บ้านนา"));
    ASSERT_TRUE(issues.canAdd());
    DwSubStockOutEditor issue(dw, session, ui);
    issue.open(issues.departmentId(), QDateTime(QDate(2024, 4, 2), QTime(10, 0)));
    // Goods going back to the hospital's store: the receiver every unit shares.
    ASSERT_TRUE(issue.chooseReceiver(DwSubStockOutEditor::kReturnToStore));
    // With the return-to-store receiver, the warehouse taking the goods is chosen as well, and
    // both are set before canPick() is checked.
    issue.chooseWarehouse(QStringLiteral("คลังยา รพ."));
    ASSERT_TRUE(issue.canPick());
    DwSelectProductInSubStock picker(dw);
    RecordSet& lots = picker.search(12, {}, false);
    ASSERT_EQ(1, lots.rowCount());
    // The 200 is item_min from the unit's database, unchanged through requisition, issue, receipt
    // and summary.
    EXPECT_EQ(200, lots.value(u"qty_balance").toInt());
    issue.takeLot(lots);
    // takeLot() fills the entry from the picked lot, so the quantity is set after it; putEntry()
    // then turns the entry into a line of the issue.
    issue.entry().qty = 30;
    ASSERT_TRUE(issue.putEntry());
    issue.save();
    ASSERT_TRUE(issue.save());
    // The newest card row carries the running balance: 200 received less 30 issued is 170.
    // Ordering by id descending picks that row.
    EXPECT_EQ(170,
              dw.sqlInteger("select balance from ds_substockcard order by ds_substockcard_id desc limit 1"));
    // The goods crossed both books, the hospital's main stock and the unit's sub-stock, so each is
    // verified. An empty result from verify() passes, as the loop then checks nothing.
    for (const CardBook* book : {&CardBook::mainStock(), &CardBook::onlineSubStock()})
        for (const auto& b : LedgerVerifier(hospital.source(), *book).verify())
            EXPECT_TRUE(b.explained()) << b.what.toStdString();

    // "พิมพ์": the issue's report on the data-centre server, to a PDF.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("issue.pdf"));
    reports::PdfReportOutput output(pdf);
    reports::StoredReportPrinter printer(
        dw, ui, output, QDir(dir.path()),
        DateFormatSettings::fromLocale(QLocale(QLocale::Thai, QLocale::Thailand)), true, &unit.source());
    // The report takes two values, given as text in this order: the issue's id and the department.
    ASSERT_TRUE(printer.printWithValues(DwSubStockOutList::kReport,
                                        {QString::number(issue.issueId()), QStringLiteral("12")}));
    const QString text = reports::test::pdfText(pdf);
    EXPECT_TRUE(text.contains(issue.header().value(u"ds_doc_no").toString())) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Paracetamol"))) << text.toStdString();
    // The receiver every unit shares is named (the text extraction drops some tone marks).
    EXPECT_TRUE(text.contains(QStringLiteral("คืนคลังใหญ"))) << text.toStdString();
}

}  // namespace
