/*
 * Drives one requisition from item setup to printed PDF, with two databases and a running server
 * process between them. The hospital database is seeded directly and then reached in two ways: the
 * unit's classes go through DwSource, while the acceptance, the receipt posting and the ledger
 * check use hospital.source(). The steps build on each other: the item setup supplies what the
 * editor can pick, the editor's second save yields the id that is accepted, and that acceptance is
 * what locks the requisition. SessionState and ScriptedUi are shared by the list, the editors and
 * the setup, so ui.messages collects the messages of them all.
 */
#include "../reports/GuiEnvironment.h"
#include "../reports/PdfText.h"
#include "DwServerProcess.h"
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "online/DwPrList.h"
#include "online/DwPrListEditor.h"
#include "online/DwProductSubStockConfig.h"
#include "online/DwSource.h"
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

// The whole road through a real orvane-dw: the unit sets up its items,
// writes and confirms a requisition, the hospital accepts and issues it,
// and the requisition prints on its stored report.
TEST(RequisitionRoad, unitSetsUpItemsRequestsAndTheHospitalIssuesAgainstTheRequisition)
{
    test::LocalDatabase hospital(true);  // the data-centre database
    test::LocalDatabase unit(true);      // the unit's own database
    // No ds_subproduct row for department 12 is seeded here, so the two items checked after
    // updateActiveProducts() have to be made by that call. The stock received is 500 and 100, more
    // than the 200 and 20 the unit will ask for, which is why no shortage is expected later.
    hospital.database().runSql(
        "insert into stock_warehouse values (1,'คลังยา รพ.');"
        "insert into stock_department (department_id,department_name,status_active,oldcode) values "
        "(12,'รพ.สต.บ้านนา','Y','07788');"
        "insert into ds_mainproduct (icode,warehouse_id,name,strength,units,istatus,pcu) values "
        "('1000001',1,'Paracetamol','500 mg','tab','Y','Y'),('1000002',1,'ORS',NULL,'ซอง','Y','Y');"
        "insert into ds_stockin (ds_stockin_id,ds_stockin_date,warehouse_id) values (1,'2024-02-01',1);"
        "insert into ds_stockin_detail (ds_stockin_detail_id,ds_stockin_id,icode,qty_in,qty_free,in_price,"
        "expire_date,lot_no) values (11,1,'1000001',500,0,0.75,'2026-01-31','P-1'),"
        "(12,1,'1000002',100,0,4.0,'2025-06-30','O-1');");
    // These rows sit under department_id 0 in the unit's own database. Their item_min values are
    // where the requested quantities come from: the test never types a quantity, yet 200 of
    // 1000001 is issued at the end.
    unit.database().runSql(
        "insert into ds_subproduct (icode,department_id,units,item_min) values "
        "('1000001',0,'เม็ด',200),('1000002',0,'ซอง',20);");
    {
        // The SQL above wrote only the receipt documents. Their movements still have to be posted
        // to the main stock cards, or the ledger check at the end would compare documents with
        // cards that lack them.
        StockCardPosting receipts(hospital.source(), CardBook::mainStock());
        for (auto [lot, icode, qty] : {std::tuple{11, "1000001", 500}, {12, "1000002", 100}}) {
            CardMovement m;
            m.icode = QString::fromLatin1(icode);
            m.store = 1;
            // The receipt line's id doubles as the lot's id, so it must equal
            // ds_stockin_detail_id: 11 for Paracetamol and 12 for ORS.
            m.lotId = m.documentLineId = lot;
            m.lotNo = m.icode == QLatin1String("1000001") ? QStringLiteral("P-1") : QStringLiteral("O-1");
            m.qty = qty;
            m.when = QDateTime(QDate(2024, 2, 1), QTime(9, 0));
            receipts.add(m);
        }
        receipts.save();
    }

    // Declared after the databases and before dw, so that destruction in reverse order ends the
    // client first, then the server, then the databases it uses.
    test::DwServerProcess server(hospital.database());
    DwSource dw(server.endpoint());
    SessionState session;
    session.currentLoginName = QStringLiteral("pharm");
    // This matches oldcode of department 12 in the seed, and dwDepartmentId below names the same
    // department. The two must agree if either is changed.
    session.hospitalCode = QStringLiteral("07788");
    session.dwConnected = true;
    session.dwDepartmentId = 12;
    test::ScriptedUi ui;

    DwProductSubStockConfig setup(dw, session, ui);
    setup.open();
    setup.updateActiveProducts(false);
    ASSERT_EQ(2, setup.items().rowCount());

    DwPrList list(dw, session, ui);
    ASSERT_TRUE(list.open(QStringLiteral("12:รพ.สต.บ้านนา")));
    ASSERT_TRUE(list.canAdd());
    DwPrListEditor editor(dw, unit.source(), session, ui);
    // Id 0 starts a new requisition; an existing one is opened by its id, as the stale editor does
    // further down.
    editor.open(list.departmentId(), 0);
    editor.chooseWarehouse(QStringLiteral("คลังยา รพ."));
    editor.appendLine();
    editor.pickItem({QStringLiteral("1000001"), QStringLiteral("Paracetamol , 500 mg tab [1000001]")});
    editor.appendLine();
    editor.pickItem({QStringLiteral("1000002"), QStringLiteral("ORS ,   ซอง [1000002]")});
    editor.header().setValue(u"approve_yn", QStringLiteral("Y"));
    // Saving takes two calls: the first returns false and writes nothing the test relies on, the
    // second saves. The header is read only after that, because the id and document number are
    // needed from the saved requisition.
    EXPECT_FALSE(editor.save());
    ASSERT_TRUE(editor.save());
    const qint64 id = editor.header().value(u"ds_subrequisition_id").toLongLong();
    const QString docNo = editor.header().value(u"ds_doc_no").toString();
    // The number is the Buddhist year and a running number, so the first requisition made in 2024
    // is 2024 + 543, giving 2567-0001.
    EXPECT_EQ(QStringLiteral("%1-0001").arg(QDate::currentDate().year() + 543), docNo);
    EXPECT_EQ(1, list.show(QDate::currentDate().addDays(-7), QDate::currentDate()).rowCount());
    EXPECT_EQ(QStringLiteral("pharm"), list.requisitions().value(u"staff_approve").toString());

    // The hospital accepts and issues it (what orvane-admin hospital
    // accept-requisition --issue runs).
    const RequisitionAcceptance::Result issued =
        RequisitionAcceptance(hospital.source()).accept(id, QStringLiteral("store"), true);
    EXPECT_EQ(2, issued.lines);
    EXPECT_TRUE(issued.shortages.isEmpty());
    EXPECT_FALSE(list.canEdit(id));
    // No where clause is needed because this test makes a single issue in a fresh database.
    EXPECT_EQ(id, dw.sqlInteger("select ds_subrequisition_id from ds_stockout"));
    EXPECT_EQ(200, dw.sqlInteger("select qty_out from ds_stockout_detail where icode=?",
                                 {QStringLiteral("1000001")}));
    for (const auto& b : LedgerVerifier(hospital.source(), CardBook::mainStock()).verify())
        EXPECT_TRUE(b.explained()) << b.what.toStdString();

    // An editor left open on the requisition cannot overwrite it now.
    DwPrListEditor stale(dw, unit.source(), session, ui);
    // Acceptance is lifted just long enough for the editor to open the requisition as editable,
    // then set again behind its back. The refusal therefore has to come from a check made while
    // saving, not from the state seen on opening.
    hospital.database().runSql("update ds_subrequisition set accept_yn=NULL where 1=1;");
    stale.open(12, id);
    hospital.database().runSql("update ds_subrequisition set accept_yn='Y' where 1=1;");
    EXPECT_FALSE(stale.save());
    // A first save returns false even for a good requisition, so it is this second false, with
    // kAccepted as the last message, that proves the refusal.
    EXPECT_FALSE(stale.save());
    EXPECT_EQ(DwPrListEditor::kAccepted, ui.messages.last());

    // "พิมพ์": the stored report prints on the data-centre server, as the
    // online print path does (template, SQL and rows read through orvane-dw).
    QFile file(QString::fromStdString(
        (test::sourceDir() / "schema/reports/CUSTOM-DS-SUBSTOCKCARD-SUBREQUISTION.report.xml").string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The report definition has to be stored in the hospital database before printing, since the
    // printer is given dw as its source and finds the report by name.
    reports::StoredReportFile::read(file.readAll(), file.fileName()).save(hospital.source());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("requisition.pdf"));
    reports::PdfReportOutput output(pdf);
    reports::StoredReportPrinter printer(
        dw, ui, output, QDir(dir.path()),
        DateFormatSettings::fromLocale(QLocale(QLocale::Thai, QLocale::Thailand)), true, &unit.source());
    ASSERT_TRUE(printer.printWithValues(DwPrList::kReportName, {QString::number(id)}));
    ASSERT_GE(output.pages(), 1);
    const QString text = reports::test::pdfText(pdf);
    EXPECT_TRUE(text.contains(docNo)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Paracetamol"))) << text.toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

}  // namespace
