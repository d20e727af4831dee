/*
 * Operates the export windows as a user would, by clicking buttons found by their captions, and
 * checks the objects behind them, the written files and the messages. The forms work on local
 * databases seeded by the fixture, and file questions are answered by a scripted UI, so no dialog
 * waits for input. Most tests also save a picture of the window along the way. Clicks run in the
 * order a user needs them: load or import first, then export or search.
 */
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "TestApp.h"
#include "core/ui/RecordSetGrid.h"
#include "core/data/TableFile.h"
#include "exports/ui/CheckCIDFoundForm.h"
#include "exports/ui/DrugCatalogForm.h"
#include "exports/ui/pttypeForm.h"
#include "exports/ui/sksExportForm.h"
#include "exports/ui/sks_csvForm.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace orvane;

namespace {

using test::button;

// Registered during static initialisation, so it is set up before the first test runs. gtest takes
// ownership and deletes it.
testing::Environment* const kWidgets = testing::AddGlobalTestEnvironment(new test::WidgetEnvironment);

// The search goes through all nested children, so a form with more than one tab widget would have
// the titles of each in the list.
QStringList tabTitles(QWidget& window)
{
    QStringList titles;
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            titles << tabs->tabText(i);
    return titles;
}

// A unit's HIS with a few drugs, an admission with its PPA reply and a
// population of two.
class ExportFormsTest : public ::testing::Test {
protected:
    ExportFormsTest()
    {
        // The admission comes with a saved PPA reply so that the claim window can export at once.
        // Of the drugs and supplies, 3000001 alone has a bill code, and no drug is in drugcatalog,
        // which leaves one billing row.
        his.database().runSql(
            "insert into drugitems (icode,name,strength,units,dosageform,istatus,ipd_price,generic_name,did,"
            "sks_product_category_id,drugaccount) values "
            "('1000001','พาราเซตามอล','500 mg','เม็ด','TAB','Y',1.5,'Paracetamol','D1',1,''),"
            "('1000002','ยาแก้ไอน้ำดำ','60 ml','ขวด','SYR','Y',30,'','D2',2,'?1');"
            "insert into sks_product_category values (1,'ยาแผนปัจจุบัน'),(2,'ยาสมุนไพร');"
            "insert into s_drugitems (icode,name,units,istatus,income) values "
            "('3000001','สำลีก้อน','ห่อ','Y','12');"
            "insert into nondrugitems (icode,name,unit,ipd_price,billcode,organ_code) values "
            "('3000001','สำลีก้อน','ก้อน',12,'B01','ORG1');"
            "insert into patient (hn,pname,fname,lname,cid) values "
            "('000001','นาง','สมศรี','มีสุข','3101200456789');"
            "insert into ipt (an,hn,regdate,regtime,dchdate,dchtime) values "
            "('670000123','000001','2024-03-01','08:30:00','2024-03-04','10:15:00');"
            "insert into ds_sks_ppa values ('670000123','PPA-001','2024-03-05 11:22:33');"
            "insert into person (cid) values ('3101200456789');"
            "insert into pttype values ('10','บัตรทอง'),('20','ข้าราชการ');");
        // Code 20 has another name here than in the unit's table, which gives the comparison one
        // difference to mark.
        dw.database().runSql("insert into pttype values ('10','บัตรทอง'),('20','ข้าราชการ (เบิกได้)');");
        session.hospitalCode = QStringLiteral("10999");
        session.hospitalName = QStringLiteral("รพ.สต.ทดสอบ");
    }

    test::LocalDatabase his{true};
    test::LocalDatabase dw{true};
    SessionState session;
    test::ScriptedUi ui;
    QTemporaryDir folder;
};

}  // namespace

TEST_F(ExportFormsTest, drugCatalogShowsEditsAndExportsEachTab)
{
    DrugCatalogForm form(his.source(), ui, QDir(folder.path()));
    EXPECT_EQ(tabTitles(form), (QStringList{"HOSxP", "Csv", "DRUGCATALOG"}));
    button(form, "แสดงจาก HOSxP")->click();
    EXPECT_EQ(form.catalog().drugs().rowCount(), 2);
    button(form, "นำเข้าจาก HOSxP")->click();
    // The answer has to be queued before the click, because the form asks for the file name while
    // handling it. The .xlsx ending selects a workbook although the button's caption says CSV.
    ui.fileAnswers.push_back(folder.filePath("catalogue.xlsx"));
    // The search is limited to page 1, the Csv tab, so the click cannot land on a button of
    // another tab.
    button(*form.findChild<QTabWidget*>()->widget(1), "ส่งออก CSV")->click();
    EXPECT_TRUE(QFile::exists(folder.filePath("catalogue.xlsx")));
    test::keepPicture(form, "DrugCatalogForm.png");
    // An error during any of the clicks would have left a message, and its text is printed if the
    // check fails.
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('\n').toStdString();
}

TEST_F(ExportFormsTest, billingGroupsImportAndExport)
{
    sks_csvForm form(his.source(), ui, QDir(folder.path()));
    button(form, "นำเข้าจาก HOSxP")->click();
    // The supply is listed even though its income code 12 has no row in this fixture's income
    // table.
    ASSERT_EQ(form.groups().rows().rowCount(), 1);
    test::keepPicture(form, "sks_csvForm.png");
    button(form, "ส่งออก CSV")->click();
    // Comparing the whole list also shows that the import itself reported nothing.
    EXPECT_EQ(ui.messages, QStringList{SksBillGroup::kSavedAt + folder.filePath(SksBillGroup::kFile)});
}

TEST_F(ExportFormsTest, claimWindowShowsTheAdmissionExportsAndOnlyMinimisesWhenClosed)
{
    QMdiArea area;
    // Created with new because the sub-window becomes its parent and deletes it along with the
    // area.
    auto* form = new sksExportForm(his.source(), session, ui, QDir(folder.path()));
    QMdiSubWindow* sub = area.addSubWindow(form);
    area.resize(1280, 800);
    area.show();
    sub->showMaximized();
    EXPECT_EQ(tabTitles(*form),
              (QStringList{"IPADT", "IPDxOP", "Invoice", "CIPNCliam", "CoInsurance", "PatCopay"}));
    // findChild returns the first line edit it meets, so this relies on the admission number being
    // that field.
    form->findChild<QLineEdit*>()->setText("670000123");
    button(*form, "แสดงข้อมูล")->click();
    button(*form, "แสดงค่า")->click();
    EXPECT_EQ(form->exporter().ipadt().rowCount(), 1);
    button(*form, "Export")->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith(SksExport::kSavedAt)) << ui.messages[0].toStdString();
    // The exported document is also shown in the window, with the reply number taken from the
    // seeded row.
    EXPECT_TRUE(form->findChild<QPlainTextEdit*>()->toPlainText().contains("<AuthCode>PPA-001</AuthCode>"));
    test::keepPicture(area, "sksExportForm.png");

    sub->close();
    // Lets events posted by the close run first, so the checks below see the final state. The
    // window must still be in the area, minimised rather than removed.
    QApplication::processEvents();
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_TRUE(sub->isMinimized());
}

TEST_F(ExportFormsTest, populationCheckMarksInvalidNumbersAndListsTheFoundOnes)
{
    std::vector<FieldDef> fields(2);
    fields[0].name = "ชื่อ";
    fields[1].name = "cid";
    RecordSet sheet(fields);
    sheet.appendRow({QString("สมศรี"), QString("3101200456789")}, false);
    // The same number as above with its last digit changed from 9 to 8, which breaks the check
    // digit.
    sheet.appendRow({QString("สมชาย"), QString("3101200456788")}, false);
    const QString path = folder.filePath("people.xlsx");
    TableFile::write(path, sheet, TableFile::fieldColumns(sheet));

    CheckCIDFoundForm form(his.source(), ui);
    form.fileName()->setText(path);
    button(form, "1.เปิดไฟล์")->click();
    EXPECT_EQ(form.check().sheet().rowCount(), 2);
    // The mark column follows the two columns of the sheet, so its index is 2.
    EXPECT_EQ(form.check().sheet().valueAt(1, 2).toString(), CheckCIDFound::kInvalid);
    button(form, "2.ค้นหา CID")->click();
    // The second click adds the found number to the memo again instead of replacing the text, so
    // it appears on two lines.
    button(form, "2.ค้นหา CID")->click();
    EXPECT_EQ(form.memo()->toPlainText(), "3101200456789\n3101200456789");
    test::keepPicture(form, "CheckCIDFoundForm.png");

    // A file that cannot be read must end in a message, not in an exception leaving the click. A
    // count of one also shows that the earlier steps were silent.
    form.fileName()->setText(folder.filePath("missing.xlsx"));
    button(form, "1.เปิดไฟล์")->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith("อ่านไฟล์ Excel ไม่ได้")) << ui.messages[0].toStdString();
}

TEST_F(ExportFormsTest, patientRightCheckShowsBothSidesWithTheDifferencesMarked)
{
    pttypeForm form(his.source(), ui, [this] { return &dw.source(); });
    EXPECT_EQ(tabTitles(form), (QStringList{"ข้อมูลตาราง Pttype", "ข้อมูลตาราง provis_instype"}));
    button(form, "Refresh")->click();
    // Row 1 is code 20, whose names differ. The mark is the first column in this table, unlike in
    // the population check.
    EXPECT_EQ(form.check().unitPttype().valueAt(1, 0).toString(), PttypeCheck::kDiffers);
    const QList<RecordSetGrid*> grids = form.findChildren<RecordSetGrid*>();
    // Two tabs with a unit side and a centre side each make four grids.
    ASSERT_EQ(grids.size(), 4);
    test::keepPicture(form, "pttypeForm.png");
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('\n').toStdString();
}
