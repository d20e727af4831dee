/*
 * Drives the main store windows without a user and keeps a picture of each. Values are mostly set
 * on the editor behind a form, the form is told to show them, and its own buttons are then
 * clicked, so the wiring from button to saved data is what gets tested. The list windows read the
 * same database afterwards, and selecting a row in one grid fills the next. Child grids are found
 * by object name and buttons by their Thai caption, so renaming either breaks these tests.
 */
#include "../MainStoreFixture.h"
#include "TestApp.h"
#include "core/ui/GridModel.h"
#include "core/ui/RecordSetGrid.h"
#include "stock/ui/ExpireAlertForm.h"
#include "stock/ui/LotNoEditForm.h"
#include "stock/ui/ProductConfigEditForm.h"
#include "stock/ui/ProductConfigForm.h"
#include "stock/ui/ProductListForm.h"
#include "stock/ui/ReturnForm.h"
#include "stock/ui/SelectProductInStockForm.h"
#include "stock/ui/StockAdjustForm.h"
#include "stock/ui/StockInEditForm.h"
#include "stock/ui/StockInListForm.h"
#include "stock/ui/StockOutEditForm.h"
#include "stock/ui/StockOutForm.h"
#include "stock/ui/UpdateCostHosxPForm.h"
#include "stock/ui/supplieriEditForm.h"

#include <QLineEdit>

using namespace orvane;
using test::button;
using test::keepPicture;

namespace {

// Initialising this constant registers the environment before the tests start to run. GoogleTest
// owns the object from then on, so it must not be deleted here.
testing::Environment* const kWidgets = testing::AddGlobalTestEnvironment(new test::WidgetEnvironment);

class MainStoreFormsTest : public test::MainStoreFixture {
protected:
    // The links are plain pointers to objects of the fixture, so a window built from them must not
    // outlive the test.
    StockWindowLinks links() { return {&source(), &session, &ui}; }
    int rowsOf(QWidget& window, const QString& grid)
    {
        // The grid must exist under exactly this object name: findChild returns null for an
        // unknown one, and the result is used directly.
        return window.findChild<RecordSetGrid*>(grid)->model()->rowCount();
    }
};

TEST_F(MainStoreFormsTest, aReceiptIsEnteredSavedAndListed)
{
    StockInEditForm editor(source(), session, ui, 0, StockInEditor::kNormal);
    editor.editor().setHeader(u"warehouse_id", kStore);
    editor.editor().setHeader(u"ds_vender_id", 5);
    editor.editor().setHeader(u"ds_doc_no", QStringLiteral("INV-6903-118"));
    editor.editor().setVat(7);
    fillLine(editor.editor(), {kPara, 1000, 100, "PA2603", QDate(2028, 2, 29), 450});
    fillLine(editor.editor(), {kAmox, 500, 0, "AM118", QDate(2027, 8, 31), 600});
    // The values went straight to the editor, past the widgets, so the form has to be refreshed
    // for the picture to show them.
    editor.showHeader();
    editor.showLines();
    keepPicture(editor, QStringLiteral("StockInEditForm.png"));
    button(editor, QStringLiteral("บันทึกรายการ"))->click();
    // The result is Accepted only if the save went through; otherwise the scripted messages tell
    // why it did not.
    ASSERT_EQ(QDialog::Accepted, editor.result()) << ui.messages.join(u'|').toStdString();

    StockInListForm list(links());
    ASSERT_EQ(1, rowsOf(list, QStringLiteral("receipts")));
    // Selecting the receipt is what fills the lines grid, so this must come before its rows are
    // counted.
    list.findChild<RecordSetGrid*>(QStringLiteral("receipts"))->setCurrentRow(0);
    EXPECT_EQ(2, rowsOf(list, QStringLiteral("lines")));
    keepPicture(list, QStringLiteral("StockInListForm.png"));

    // Supplier 5 is the one entered on the receipt above.
    supplieriEditForm supplier(source(), ui, 5);
    keepPicture(supplier, QStringLiteral("supplieriEditForm.png"));
    // Without the second argument, read takes the id of the receipt line itself rather than that
    // of an issue line.
    const std::optional<LotNoEditor::Lot> lot = LotNoEditor(source(), ui).read(lotId("AM118"));
    ASSERT_TRUE(lot);
    LotNoEditForm lotForm(source(), ui, *lot);
    keepPicture(lotForm, QStringLiteral("LotNoEditForm.png"));
}

TEST_F(MainStoreFormsTest, anIssueIsPickedSavedListedAndItsLotsAdjustedAndWatched)
{
    // The expiry dates are relative to today because the alert window below is given no date;
    // fixed dates would change its result as time passes.
    receive(kStore, {{kPara, 300, 0, "PA2511", QDate::currentDate().addMonths(2)},
                     {kPara, 500, 0, "PA2603", QDate::currentDate().addYears(2)}});
    SelectProductInStockForm picker(source(), ui, kStore);
    ASSERT_EQ(2, picker.findChild<RecordSetGrid*>()->model()->rowCount());
    keepPicture(picker, QStringLiteral("SelectProductInStockForm.png"));

    StockOutEditForm editor(source(), session, ui, 0);
    editor.editor().chooseStore(QStringLiteral("คลังยาใหญ่"));
    editor.editor().chooseDepartment(QStringLiteral("ห้องจ่ายยาผู้ป่วยนอก"));
    // No row is selected, so the picker's current row is taken: the first one, which is the
    // largest lot, PA2603 with 500. PA2511 therefore still holds its full 300 when it is adjusted
    // below.
    editor.editor().takeLot(picker.rows());
    editor.editor().entry().qty = 120;
    editor.showHeader();
    // Carries the quantity set on the editor into the form before the button that adds the line is
    // clicked.
    editor.showEntry();
    button(editor, QStringLiteral("ตกลง"))->click();
    EXPECT_EQ(1, editor.findChild<RecordSetGrid*>()->model()->rowCount());
    keepPicture(editor, QStringLiteral("StockOutEditForm.png"));
    button(editor, QStringLiteral("บันทึกรายการ"))->click();
    ASSERT_EQ(QDialog::Accepted, editor.result()) << ui.messages.join(u'|').toStdString();

    StockOutForm list(links());
    ASSERT_EQ(1, rowsOf(list, QStringLiteral("issues")));
    list.findChild<RecordSetGrid*>(QStringLiteral("issues"))->setCurrentRow(0);
    EXPECT_EQ(1, rowsOf(list, QStringLiteral("lines")));
    keepPicture(list, QStringLiteral("StockOutForm.png"));

    StockAdjustForm adjust(source(), session, ui, lotId("PA2511"));
    adjust.setTarget(170);
    keepPicture(adjust, QStringLiteral("StockAdjustForm.png"));
    button(adjust, QStringLiteral("บันทึกการปรับ"))->click();
    EXPECT_EQ(QDialog::Accepted, adjust.result()) << ui.messages.join(u'|').toStdString();
    // The target is the counted quantity, not the difference: setting PA2511 from 300 to 170 takes
    // off 130. With the 120 issued from the other lot, 800 - 120 - 130 = 550 remain.
    EXPECT_EQ(800 - 120 - 130, lastBalances().first);
    StockAdjustForm fromRibbon(source(), session, ui);
    // Opened without a lot there is nothing to adjust yet, so the save button starts disabled.
    EXPECT_FALSE(button(fromRibbon, QStringLiteral("บันทึกการปรับ"))->isEnabled());

    ExpireAlertForm alert(source(), ui, 6);
    ASSERT_EQ(1, rowsOf(alert, QStringLiteral("items")));
    alert.findChild<RecordSetGrid*>(QStringLiteral("items"))->setCurrentRow(0);
    button(alert, QStringLiteral("ดู"))->click();
    // The lots appear after the button is clicked for the selected item. One of the two qualifies,
    // the lot that expires in two months and not the one with two years left.
    EXPECT_EQ(1, rowsOf(alert, QStringLiteral("lots")));
    keepPicture(alert, QStringLiteral("ExpireAlertForm.png"));

    ProductListForm products(links());
    ASSERT_EQ(1, rowsOf(products, QStringLiteral("items")));
    products.findChild<RecordSetGrid*>(QStringLiteral("items"))->setCurrentRow(0);
    EXPECT_EQ(4, rowsOf(products, QStringLiteral("card")));  // two receipts, the issue, the count
    // Both lots still have stock: 500 - 120 = 380 and 170.
    EXPECT_EQ(2, rowsOf(products, QStringLiteral("lots")));
    keepPicture(products, QStringLiteral("ProductListForm.png"));
    UpdateCostHosxPForm costs(source(), ui);
    keepPicture(costs, QStringLiteral("UpdateCostHosxPForm.png"));
}

TEST_F(MainStoreFormsTest, theReturnListHandsItsLineToTheReceipt)
{
    receive(kStore, {{kPara, 50, 0, "PA2511", QDate(2027, 1, 31), 25}});
    db.database().runSql(
        QStringLiteral(
            "insert into ds_substockout (ds_substockout_id,stock_department_id,ds_substockout_date) values "
            "(70,12,'2026-03-01');"
            "insert into ds_substockout_detail (ds_substockout_detail_id,ds_substockout_id,icode,"
            "ds_stockin_detail_id,lot_no,qty_out) values (71,70,'1000001',%1,'PA2511',6);")
            .arg(lotId("PA2511"))
            .toStdString());
    // Declared before the return list because the callback holds a reference to it; locals are
    // destroyed in reverse order, so the editor outlives the callback.
    StockInEditForm editor(source(), session, ui, 0, StockInEditor::kReturn);
    ReturnForm returns(source(), ui, [&](const RecordSet& rows) { editor.editor().addReturnLine(rows); });
    ASSERT_EQ(1, returns.list().rows().rowCount());
    returns.findChild<RecordSetGrid*>()->setCurrentRow(0);
    button(returns, QStringLiteral("เลือก"))->click();
    // The second click offers the same line again, and addReturnLine ignores it, so the receipt
    // keeps one line.
    button(returns, QStringLiteral("เลือก"))->click();
    EXPECT_EQ(1, editor.editor().lines().rowCount());
    keepPicture(returns, QStringLiteral("ReturnForm.png"));
}

TEST_F(MainStoreFormsTest, theProductSettingsAreFilledFromTheHisAndEdited)
{
    ProductConfigForm list(source(), nullptr, 0, ui);
    ASSERT_EQ(0, rowsOf(list, QStringLiteral("items")));
    // The grid starts empty; this button brings the items in. It has to run before the edit form
    // below, which works on the settings row of kPara.
    button(list, QStringLiteral("อัพเดทรายการสินค้า"))->click();
    ASSERT_EQ(2, rowsOf(list, QStringLiteral("items")));
    button(list, QStringLiteral("เชื่อมข้อมูลสินค้า รพ."))->click();
    // No department was chosen for this list, so linking the items stops with a message.
    EXPECT_EQ(ProductConfig::kChooseDepartment, ui.messages.last());
    keepPicture(list, QStringLiteral("ProductConfigForm.png"));

    ProductConfigEditForm editor(source(), ui, kPara);
    keepPicture(editor, QStringLiteral("ProductConfigEditForm.png"));
    editor.editor().set(u"item_max", 900);
    button(editor, QStringLiteral("บันทึกรายการ"))->click();
    EXPECT_EQ(QDialog::Accepted, editor.result());
    // The value is read from the table rather than the form, which shows that the save button
    // stored it.
    EXPECT_EQ(900, source().sqlInteger(QStringLiteral("select item_max from ds_subproduct where icode=?"),
                                       {kPara}));
}

}  // namespace
