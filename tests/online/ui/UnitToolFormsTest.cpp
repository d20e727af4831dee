/*
 * Drives two tool windows the way a user would: clicks buttons by caption, switches tabs and emits
 * combo box signals, then reads the grids, the SQL editor and the messages. The fixture first
 * fills two databases, one handed to the forms as the central source and one as the unit's own.
 * Its session carries the unit code and department that the inserted rows use, so expected counts
 * and texts follow from those inserts. Pictures of the windows are kept along the way.
 */
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "TestApp.h"
#include "core/ui/GridModel.h"
#include "core/ui/RecordSetGrid.h"
#include "core/ui/SqlQueryPanel.h"
#include "online/ui/DwDrug4PCUForm.h"
#include "online/ui/DwSQLQueryForm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>

using namespace orvane;

namespace {

// The initialiser runs before main, so the environment is registered before the tests start.
// GoogleTest owns the object and deletes it.
testing::Environment* const kWidgets = testing::AddGlobalTestEnvironment(new test::WidgetEnvironment);

// The text a grid shows in a cell, through the column's delegate.
QString shownText(RecordSetGrid& grid, int row, int column)
{
    const QModelIndex index = grid.model()->index(row, column);
    // Holds only for cells whose delegate is a QStyledItemDelegate, the class that has
    // displayText. The delegate's text is compared because it can differ from the raw value in the
    // model.
    auto* delegate = qobject_cast<QStyledItemDelegate*>(grid.view()->itemDelegateForIndex(index));
    return delegate->displayText(index.data(Qt::DisplayRole), QLocale());
}

// GoogleTest builds a new fixture object for each test, so what one test saves is not seen by the
// next.
class UnitToolFormsTest : public ::testing::Test {
protected:
    UnitToolFormsTest()
    {
        dw.database().runSqlFile(test::sourceDir() / "schema/dw/data_centre.sql");
        // Three products belong to department 12, but only the first two have drugitems and
        // drugusage rows. That is why the product lists show 3 rows and the usage list 2.
        dw.database().runSql(
            "insert into stock_warehouse values (1,'คลังยา รพ.สมเด็จ'),(2,'คลังเวชภัณฑ์');"
            "insert into stock_department (department_id,department_name,status_active,oldcode) values "
            "(12,'รพ.สต.บ้านนา','Y','07788');"
            "insert into ds_drugtype values ('01',1,'ยาเม็ด'),('02',2,'วัสดุการแพทย์');"
            "insert into ds_mainproduct "
            "(icode,warehouse_id,name,strength,units,cost,cost_pcu,drugtype_code,pcu) "
            "values ('1000001',1,'พาราเซตามอล','500 มก.','เม็ด',0.5,0.6,'01','Y'),"
            "('1000002',1,'อะม็อกซีซิลลิน','250 มก.','แคปซูล',1.2,1.3,'01','Y'),"
            "('3000001',2,'ผ้าก๊อซพับ','3x3 นิ้ว','ห่อ',2,3,'02','Y');"
            "insert into drugitems (icode,name,hintcode_eng,drugusage) values "
            "('1000001','Paracetamol','พาราเซตามอล ชนิดเม็ด','001'),('1000002','Amoxicillin',null,'002');"
            "insert into drugusage (drugusage,code,name1,name2) values "
            "('001','1x3','ครั้งละ 1 เม็ด','วันละ 3 ครั้ง หลังอาหาร'),('002','1x2','ครั้งละ 1 แคปซูล','เช้า-เย็น');"
            "insert into ds_subproduct (icode,department_id,name) values "
            "('1000001',12,'พาราเซตามอล'),('1000002',12,'อะม็อกซีซิลลิน'),('3000001',12,'ผ้าก๊อซพับ');"
            "insert into dw_emr_cup values ('07788');");
        // Only 1000001 exists on both sides. 2000009 has no central counterpart, so automatic
        // matching has a single pair to find.
        local.database().runSql(
            "insert into s_drugitems (icode,name,strength,units,istatus) values "
            "('1000001','พาราเซตามอล','500 มก.','เม็ด','Y'),"
            "('2000009','ยาน้ำแก้ไอเด็ก','60 มล.','ขวด','Y');");
        // Both values must agree with the stock_department row above: oldcode 07788 and
        // department_id 12.
        session.hospitalCode = QStringLiteral("07788");
        session.dwDepartmentId = 12;
    }

    test::LocalDatabase dw{true};
    test::LocalDatabase local{true};
    SessionState session;
    // Keeps the messages the forms show. The tests compare the whole list, so an unexpected extra
    // message also fails them.
    test::ScriptedUi ui;
};

}  // namespace

TEST_F(UnitToolFormsTest, drugListWindowShowsTheHospitalListUsagesAndMatches)
{
    DwDrug4PCUForm form(dw.source(), local.source(), session, ui, [this] { session.dwConnected = true; });
    auto* tabs = form.findChild<QTabWidget*>();
    test::button(form, "2.แสดง")->click();
    // Stops here with the messages as failure text, since the counts below mean little after an
    // error.
    ASSERT_TRUE(ui.messages.isEmpty()) << ui.messages.join('\n').toStdString();
    EXPECT_EQ(3, form.hospitalGrid()->model()->rowCount());
    test::keepPicture(form, "DwDrug4PCUForm.png");

    tabs->setCurrentIndex(1);
    test::button(form, "1.แสดง")->click();
    EXPECT_EQ(2, form.usageGrid()->model()->rowCount());
    test::keepPicture(form, "DwDrug4PCUForm-usage.png");

    tabs->setCurrentIndex(2);
    // The rows are listed first and matched second: matching fills column 3 beside the central
    // item in column 1.
    test::button(form, "แสดงรายการในระบบ Online")->click();
    test::button(form, "จับคู่รายการอัตโนมัติ")->click();
    RecordSetGrid& grid = *form.matchGrid();
    ASSERT_EQ(3, grid.model()->rowCount());
    // The text is built as name, strength, units and code: 1000001 gives "พาราเซตามอล , 500 มก.
    // เม็ด [1000001]". Row 1 is 1000002, which the local table lacks, so its match stays empty.
    EXPECT_EQ("พาราเซตามอล , 500 มก. เม็ด [1000001]", shownText(grid, 0, 1));
    EXPECT_EQ("พาราเซตามอล , 500 มก. เม็ด [1000001]", shownText(grid, 0, 3));
    EXPECT_EQ("", shownText(grid, 1, 3));
    test::keepPicture(form, "DwDrug4PCUForm-matching.png");
    test::button(form, "บันทึก")->click();
    EXPECT_EQ(QStringList{DwDrug4PCU::kDone}, ui.messages);
    // Reads the table itself, so the test proves the save reached the database and not just the
    // grid.
    EXPECT_EQ("Y", dw.source().sqlString("select pcu_icode_match from ds_subproduct where icode='1000001'"));
}

TEST_F(UnitToolFormsTest, dwSqlToolListsTheDatabasesAndRunsASelectOnTheChosenOne)
{
    // The deleter does nothing because the fixture's database object owns the source. A default
    // deleter would destroy it a second time.
    std::shared_ptr<DataSource> session(&dw.source(), [](DataSource*) {});
    DwSQLQueryForm form(session, ui);
    ASSERT_EQ(1, form.databaseBox()->count());
    EXPECT_EQ("07788", form.databaseBox()->itemText(0));
    // Qt emits textActivated only for a user's choice, not when code sets the current item, so the
    // test emits it. It carries the test database's real name, not the listed text 07788.
    emit form.databaseBox()->textActivated(QString::fromStdString(dw.database().name()));
    // findText gives -1 when the text is absent, so 0 or more means the table is listed.
    ASSERT_GE(form.panel().tableBox()->findText("ds_mainproduct"), 0);
    emit form.panel().tableBox()->textActivated("ds_mainproduct");
    test::button(form, "RUN")->click();
    EXPECT_EQ("select * from ds_mainproduct limit 100", form.panel().editor()->toPlainText());
    EXPECT_EQ(3, form.panel().grid()->model()->rowCount());
    form.resize(1000, 600);
    test::keepPicture(form, "DwSQLQueryForm.png");

    // A refused statement leaves the earlier result in the grid, still 3 rows, and adds the only
    // message of the whole test.
    form.panel().editor()->setPlainText("delete from ds_mainproduct");
    test::button(form, "RUN")->click();
    EXPECT_EQ(QStringList{SqlQuery::kNotAllowed}, ui.messages);
    EXPECT_EQ(3, form.panel().grid()->model()->rowCount());
}
