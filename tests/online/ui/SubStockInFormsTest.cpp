/*
 * Drives the stock receipt windows of one department against freshly seeded databases, pressing
 * their real buttons and reading back grids, messages and tables. The first test is a chain: a
 * waiting issue is listed, accepted in its window, found again among the receipts and opened for
 * its prices, so each step uses rows written by the one before. The second opens the window for
 * other receipts by itself and checks a hidden label and a refused save. Both share the fixture's
 * databases, session and scripted user interface, whose recorded messages stand in for dialogs on
 * screen.
 */
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "TestApp.h"
#include "core/ui/GridModel.h"
#include "core/ui/RecordSetGrid.h"
#include "online/ui/DWSubStockInEditIncomeForm.h"
#include "online/ui/DwSubStockInEditForm.h"
#include "online/ui/DwSubStockInListForm.h"
#include "online/ui/DwSubStockInListIncomeForm.h"
#include "online/ui/DwSubstockinPCUEditForm.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace orvane;

namespace {

// Registered during static initialisation, so googletest sets it up before the first test builds a
// widget. Googletest also owns and deletes the object.
testing::Environment* const kWidgets = testing::AddGlobalTestEnvironment(new test::WidgetEnvironment);

// Finds the first button, at any depth, whose text equals the given text exactly. The tests click
// the result without a null check, so a changed caption has to be changed here as well.
QPushButton* button(QWidget& window, const QString& text)
{
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

class SubStockInFormsTest : public ::testing::Test {
protected:
    // Googletest builds a new fixture for each test, so these rows start afresh every time.
    // Department 12 in the session must equal the department in the rows below.
    SubStockInFormsTest()
    {
        session.currentLoginName = QStringLiteral("pharm");
        session.dwConnected = true;
        session.dwDepartmentId = 12;
        // The tests set no dates in the list windows, so the issue is dated on the day of the run
        // instead of a fixed day that would grow old.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        dw.database().runSql(
            "insert into stock_warehouse values (1,'คลังยา รพ.');"
            "insert into stock_department (department_id,department_name,status_active,oldcode) values "
            "(12,'รพ.สต.บ้านนา','Y','07788');"
            "insert into ds_mainproduct (icode,warehouse_id,name,strength,units,istatus,pcu) values "
            "('1000001',1,'Paracetamol','500 mg','tab','Y','Y');"
            "insert into ds_subproduct (icode,department_id,name,units,istatus) values "
            "('1000001',12,'Paracetamol','tab','Y');"
            "insert into ds_stockin_detail (ds_stockin_detail_id,icode,qty_in,in_price,expire_date,lot_no) "
            "values (11,'1000001',500,0.75,'2026-01-31','A1');"
            "insert into ds_stockout "
            "(ds_stockout_id,ds_doc_no,ds_stockout_date,warehouse_id,stock_department_id)"
            " values (5,'2567-0031','" +
            today.toStdString() +
            " 10:00:00',1,12);"
            "insert into ds_stockout_detail (ds_stockout_detail_id,ds_stockout_id,icode,ds_stockin_detail_id,"
            "lot_no,qty_out,qty_free,price,has_stock) values (51,5,'1000001',11,'A1',10,0,0.8,'Y');");
    }

    test::LocalDatabase dw{true};
    test::LocalDatabase local{true};
    SessionState session;
    test::ScriptedUi ui;
};

TEST_F(SubStockInFormsTest, waitingIssueIsReceivedThroughItsWindowAndListedAmongReceipts)
{
    DwSubStockInListForm list({&dw.source(), &local.source(), &session, &ui});
    auto* issues = list.findChild<RecordSetGrid*>(QStringLiteral("issues"));
    auto* lines = list.findChild<RecordSetGrid*>(QStringLiteral("lines"));
    ASSERT_EQ(1, issues->model()->rowCount());
    // Selecting the row is what the test relies on to fill the lines grid; it makes no other call
    // for them.
    issues->setCurrentRow(0);
    EXPECT_EQ(1, lines->model()->rowCount());
    test::keepPicture(list, QStringLiteral("DwSubStockInListForm.png"));

    DwSubStockInEditForm editor(dw.source(), session, ui, 5);
    // The message is already there when the constructor returns, before a button is pressed. It
    // counts the one seeded line as having no matching item.
    EXPECT_EQ(QStringLiteral("พบรายการที่ไม่มีการจับคู่ ใน HOSxP จำนวน : 1 รายการ"), ui.messages.last());
    test::keepPicture(editor, QStringLiteral("DwSubStockInEditForm.png"));
    button(editor, QStringLiteral("ยืนยันรับของ"))->click();
    // A QDialog's result is Rejected from the start, so this shows that the first press did not
    // accept the window; the second press does.
    EXPECT_EQ(QDialog::Rejected, editor.result());
    button(editor, QStringLiteral("ยืนยันรับของ"))->click();
    EXPECT_EQ(QDialog::Accepted, editor.result());
    EXPECT_EQ(1, dw.source().sqlInteger("select count(*) from ds_substockcard"));

    DwSubStockInListIncomeForm receipts({&dw.source(), &session, &ui});
    button(receipts, QStringLiteral("แสดง"))->click();
    auto* rows = receipts.findChild<RecordSetGrid*>(QStringLiteral("receipts"));
    ASSERT_EQ(1, rows->model()->rowCount());
    rows->setCurrentRow(0);
    EXPECT_EQ(1, receipts.findChild<RecordSetGrid*>(QStringLiteral("lines"))->model()->rowCount());
    test::keepPicture(receipts, QStringLiteral("DwSubStockInListIncomeForm.png"));

    // The receipt's id is created on acceptance, so it is read back. Only one receipt exists, and
    // the query needs no filter.
    DwSubstockinPCUEditForm prices(dw.source(), ui,
                                   dw.source().sqlInteger("select ds_substockin_id from ds_substockin"));
    test::keepPicture(prices, QStringLiteral("DwSubstockinPCUEditForm.png"));
    button(prices, QStringLiteral("บันทึก"))->click();
    EXPECT_EQ(QDialog::Accepted, prices.result());
}

TEST_F(SubStockInFormsTest, otherReceiptWindowShowsTheSourceOnlyForTheTypeThatNamesOne)
{
    DWSubStockInEditIncomeForm editor(dw.source(), session, ui, 12, 0);
    QWidget* source = nullptr;
    for (QLabel* l : editor.findChildren<QLabel*>())
        if (l->text() == QStringLiteral("รับเข้าจาก"))
            source = l;
    ASSERT_NE(nullptr, source);
    // isHidden is true for a label hidden on its own account. isVisible would also be false for
    // any label in a window not yet shown.
    EXPECT_TRUE(source->isHidden());
    editor.editor().appendLine();
    editor.editor().pickItem({QStringLiteral("1000001"), QStringLiteral("Paracetamol ,   tab [1000001]")});
    test::keepPicture(editor, QStringLiteral("DWSubStockInEditIncomeForm.png"));
    // Picking the item has not given the line a lot number, so the save stops with the message
    // that the lot number is empty.
    button(editor, QStringLiteral("บันทึก"))->click();
    EXPECT_EQ(QStringLiteral("Lot No มีค่าว่าง"), ui.messages.last());
}

}  // namespace
