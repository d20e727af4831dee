/*
 * Follows one issue of stock out of a department through its windows: the lot is picked, entered,
 * saved, listed and then priced. The windows hand work on through the database, apart from the
 * picker, whose rows go straight to the editor. The expected figures come from the fixture's
 * single lot of 30 tablets at 0.8, of which 6 are issued. The steps cannot be reordered, since the
 * list and the price window need the issue that the editor saved.
 */
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "TestApp.h"
#include "core/ui/GridModel.h"
#include "core/ui/RecordSetGrid.h"
#include "online/ui/DWSubStockOutEditPriceForm.h"
#include "online/ui/DWSubStockOutForm.h"
#include "online/ui/DwSelectProductInSubStockForm.h"
#include "online/ui/DwSubStockOutEditForm.h"

#include <gtest/gtest.h>

#include <QPushButton>

using namespace orvane;

namespace {

// This runs before main, so the widget environment is in place when the first test starts.
// Googletest deletes it at the end.
testing::Environment* const kWidgets = testing::AddGlobalTestEnvironment(new test::WidgetEnvironment);

// Searches the whole widget tree for an exact text and gives null when there is none. Callers use
// the pointer at once, so the captions in the tests must match the windows letter for letter.
QPushButton* button(QWidget& window, const QString& text)
{
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

class SubStockOutFormsTest : public ::testing::Test {
protected:
    SubStockOutFormsTest()
    {
        session.currentLoginName = QStringLiteral("pharm");
        session.dwConnected = true;
        session.dwDepartmentId = 12;
        // The stock card row is inserted by hand with id 1, so the serial is set to 1 as well. A
        // card numbered after it then sorts last, which the balance query in the test depends on.
        dw.database().runSql(
            "insert into stock_department (department_id,department_name,status_active,oldcode) values "
            "(12,'รพ.สต.บ้านนา','Y','07788');"
            "insert into ds_paysubto (ds_paysubto_code,department_id,name) values ('02',12,'ห้องฉุกเฉิน');"
            "insert into ds_subproduct (icode,department_id,name,strength,units,istatus) values "
            "('1000001',12,'Paracetamol','500 mg','tab','Y');"
            "insert into ds_substockin (ds_substockin_id,ds_substockin_date,department_id,ds_doc_no) values "
            "(100,'2024-02-05 10:00:00',12,'2567-0031');"
            "insert into ds_substockin_detail "
            "(ds_substockin_detail_id,ds_substockin_id,icode,qty_in,in_price,"
            "expire_date,lot_no) values (101,100,'1000001',30,0.8,'2026-01-31','A1');"
            "insert into ds_substock_summary (substock_summary_code,department_id,peroid_year,peroid_month,"
            "date_summary) values ('25670229',12,'2567','02','2024-02-29');"
            "insert into ds_substock_summary_detail (substock_summary_code,department_id,icode,"
            "ds_substockin_detail_id,lot_no,balance) values ('25670229',12,'1000001',101,'A1',30);"
            "insert into ds_substockcard (ds_substockcard_id,department_id,icode,inv_datetime,inv_type,"
            "lot_no,income,qty_in,qty_out,balance,income_bylot,balance_bylot) values "
            "(1,12,'1000001','2024-02-05','IN','A1',0,30,0,30,0,30);"
            "insert into serial (name,serial_no) values ('ds_substockcard_id',1);");
    }

    test::LocalDatabase dw{true};
    test::LocalDatabase local{true};
    SessionState session;
    test::ScriptedUi ui;
};

TEST_F(SubStockOutFormsTest, issueIsPickedAndSavedThroughItsWindowsAndListed)
{
    // One lot is in stock, so the picker must offer exactly one row. Its rows are passed to the
    // editor below without choosing among them.
    DwSelectProductInSubStockForm picker(dw.source(), ui, 12);
    ASSERT_EQ(1, picker.findChild<RecordSetGrid*>()->model()->rowCount());
    test::keepPicture(picker, QStringLiteral("DwSelectProductInSubStockForm.png"));

    DwSubStockOutEditForm editor(dw.source(), session, ui, 12);
    editor.editor().chooseReceiver(QStringLiteral("ห้องฉุกเฉิน"));
    editor.editor().takeLot(picker.rows());
    // The quantity is written straight into the editor's entry and not typed, so showEntry brings
    // the window up to date before the entry is confirmed.
    editor.editor().entry().qty = 6;
    editor.showEntry();
    button(editor, QStringLiteral("ตกลง"))->click();
    EXPECT_EQ(1, editor.findChild<RecordSetGrid*>()->model()->rowCount());
    test::keepPicture(editor, QStringLiteral("DwSubStockOutEditForm.png"));
    // Save is pressed twice and the result is checked after the second press. On failure the
    // recorded messages are printed, as they tell why the window stayed open.
    button(editor, QStringLiteral("บันทึกรายการ"))->click();
    button(editor, QStringLiteral("บันทึกรายการ"))->click();
    EXPECT_EQ(QDialog::Accepted, editor.result()) << ui.messages.join(u'|').toStdString();
    // The newest card carries the running balance: 30 received less 6 issued leaves 24.
    EXPECT_EQ(24, dw.source().sqlInteger(
                      "select balance from ds_substockcard order by ds_substockcard_id desc limit 1"));

    DWSubStockOutForm list({&dw.source(), &local.source(), &session, &ui, nullptr});
    auto* issues = list.findChild<RecordSetGrid*>(QStringLiteral("issues"));
    ASSERT_EQ(1, issues->model()->rowCount());
    issues->setCurrentRow(0);
    EXPECT_EQ(1, list.findChild<RecordSetGrid*>(QStringLiteral("lines"))->model()->rowCount());
    test::keepPicture(list, QStringLiteral("DWSubStockOutForm.png"));
    // The test has picked no department in this window, and pressing the add button ends in the
    // message that asks for one.
    button(list, QStringLiteral("เพิ่มรายการจ่าย"))->click();
    EXPECT_EQ(DwSubStockOutList::kChooseDepartment, ui.messages.last());

    DWSubStockOutEditPriceForm price(
        dw.source(), ui,
        dw.source().sqlInteger("select ds_substockout_detail_id from ds_substockout_detail"));
    button(price, QStringLiteral("ดึงจากราคารับเข้า"))->click();
    test::keepPicture(price, QStringLiteral("DWSubStockOutEditPriceForm.png"));
    button(price, QStringLiteral("บันทึก"))->click();
    EXPECT_DOUBLE_EQ(0.8, dw.source().sqlData("select out_price from ds_substockout_detail").toDouble());
}

}  // namespace
