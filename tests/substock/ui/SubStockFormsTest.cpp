/*
 * Opens the sub-stock windows on demo data and checks that their grids, boxes and buttons act on
 * the models behind them. The forms get the data source and ScriptedUi either through
 * SubStockLinks or directly; the tests work the widgets and then read row counts, model figures,
 * messages or the ledger. The two databases are filled once and shared by the whole suite, so what
 * one test saves is still there for the next.
 */
#include "AdminProcess.h"
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "TestApp.h"

#include "core/ui/GridModel.h"
#include "core/ui/LookupCombo.h"
#include "core/ui/RecordSetGrid.h"
#include "stock/LedgerVerifier.h"
#include "substock/ui/OutStockHOSxPForm.h"
#include "substock/ui/PermissionSubStockForm.h"
#include "substock/ui/ProductSubListForm.h"
#include "substock/ui/ProductSubSelectForm.h"
#include "substock/ui/SelectProductInSubStockForm.h"
#include "substock/ui/SubStockAdjustForm.h"
#include "substock/ui/SubStockInEditForm.h"
#include "substock/ui/SubStockInListForm.h"
#include "substock/ui/SubStockOutEditForm.h"
#include "substock/ui/SubStockOutForm.h"
#include "substock/ui/SummaryCheckPointEditForm.h"
#include "substock/ui/SummaryCheckPointForm.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSpinBox>

using namespace orvane;

namespace {

// Registered during static initialisation, before the tests run; GoogleTest then owns the object
// and deletes it.
testing::Environment* const kWidgets = testing::AddGlobalTestEnvironment(new test::WidgetEnvironment);

// Finds the grid by object name at any depth of the window. A missing grid gives -1, so a failed
// check tells it from an empty one, which gives 0.
int rowsOf(QWidget& window, const char* grid)
{
    auto* g = window.findChild<RecordSetGrid*>(QString::fromLatin1(grid));
    return g ? g->model()->rowCount() : -1;
}

// The local sub-stock windows on the demo hospital's database, where
// orvane-admin demo-data gives sub-stock 1 its receipts, lots, dispensing,
// an issue, a count and closed months.
class SubStockFormsTest : public ::testing::Test {
protected:
    // Runs once before the first test, because the demo data takes a process run of its own. Both
    // databases must exist with their tables before orvane-admin is started on their names.
    static void SetUpTestSuite()
    {
        hospital_ = std::make_unique<test::LocalDatabase>(true);
        unit_ = std::make_unique<test::LocalDatabase>(true);
        test::AdminProcess(hospital_->params())
            .writeDemoData(QString::fromStdString(hospital_->database().name()),
                           QString::fromStdString(unit_->database().name()));
        // The hospital's own users (the demo signs its store workstations in there).
        hospital_->database().runSql(
            "insert ignore into opduser (loginname, name) values "
            "('admin', 'ภก.สมชาย รักษ์ดี'), ('somsri', 'นางสาวสมศรี ใจงาม');");
    }
    // Drops both databases at the end of the suite instead of leaving it to the destruction of
    // statics at exit.
    static void TearDownTestSuite()
    {
        unit_.reset();
        hospital_.reset();
    }

    // Runs for each test, so the messages start empty. links points at this fixture's own session
    // and ui, which outlive the forms in the test body.
    SubStockFormsTest()
    {
        session.currentLoginName = QStringLiteral("somsri");
        links = {&hospital_->source(), &session, &ui, false};
    }

    DataSource& db() { return hospital_->source(); }

    inline static std::unique_ptr<test::LocalDatabase> hospital_;
    inline static std::unique_ptr<test::LocalDatabase> unit_;
    SessionState session;
    test::ScriptedUi ui;
    SubStockLinks links;
};

TEST_F(SubStockFormsTest, receiptsListEditAndPickOnTheDemo)
{
    SubStockInListForm list(links);
    // Constructing the form is enough to fill both grids; no search is started first.
    ASSERT_GT(rowsOf(list, "receipts"), 0);
    ASSERT_GT(rowsOf(list, "lines"), 5);
    test::keepPicture(list, QStringLiteral("SubStockInListForm.png"));

    const RecordSet& receipts = list.list().receipts();
    SubStockInEditForm editor(links,
                              receipts.valueAt(0, receipts.requireField(u"ds_substockin_id")).toLongLong());
    EXPECT_GT(editor.editor().lines().rowCount(), 5);
    test::keepPicture(editor, QStringLiteral("SubStockInEditForm.png"));

    ProductSubSelectForm picker(db(), ui);
    picker.setInitialText(QStringLiteral("Para"));
    // The text is set before the window is shown, and pending events are processed before the rows
    // are counted, so work queued by showing it is done by then.
    picker.show();
    QApplication::processEvents();
    EXPECT_GE(picker.rows().rowCount(), 2);
    test::keepPicture(picker, QStringLiteral("ProductSubSelectForm.png"));
    // An error shown by a window above would have left its text here; a question would have
    // thrown, as no answers are queued.
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'\n').toStdString();
}

TEST_F(SubStockFormsTest, anIssueIsPickedAndSavedThroughItsWindows)
{
    SubStockOutForm list(links);
    EXPECT_GT(rowsOf(list, "issues"), 0);
    test::keepPicture(list, QStringLiteral("SubStockOutForm.png"));

    SubStockOutEditForm editor(links);
    // The choice is made in the box and read from the editor, which tests the link between the
    // two.
    editor.departmentBox()->setCurrentIndex(0);
    ASSERT_EQ(1, editor.editor().departmentId());
    SelectProductInSubStockForm picker(db(), ui, 1);
    ASSERT_GT(picker.rows().rowCount(), 5);
    test::keepPicture(picker, QStringLiteral("SelectProductInSubStockForm.png"));
    RecordSet lots = picker.rows();
    // Looks for the first lot with at least 5 pieces: with balances 0, 3 and 12 it stops at index
    // 2. If no lot has enough it ends at rowCount(), which the assertion after the loop catches.
    int withStock = 0;
    while (withStock < lots.rowCount() &&
           lots.valueAt(withStock, lots.requireField(u"qty_balance")).toInt() < 5)
        ++withStock;
    ASSERT_LT(withStock, lots.rowCount());
    lots.moveTo(withStock);
    editor.editor().takeLot(lots);
    // The quantity is set in the model, past the window, so showEntry() has to bring it into the
    // fields before the button is clicked.
    editor.editor().entry().qty = 5;
    editor.showEntry();
    test::button(editor, QStringLiteral("ตกลง"))->click();
    editor.receiverBox()->setCurrentIndex(editor.receiverBox()->findText(QStringLiteral("ห้องฉุกเฉิน")));
    // Taken before the save click, since an accepted dialog closes.
    test::keepPicture(editor, QStringLiteral("SubStockOutEditForm.png"));
    test::button(editor, QStringLiteral("บันทึกรายการ"))->click();
    EXPECT_EQ(QDialog::Accepted, editor.result()) << ui.messages.join(u'|').toStdString();
    for (const auto& b : LedgerVerifier(db(), CardBook::subStock()).verify(1))
        ADD_FAILURE() << "line " << b.lineId << ": " << b.what.toStdString();
}

TEST_F(SubStockFormsTest, productListCardAllocationAndCount)
{
    ProductSubListForm list(links);
    list.showList();
    ASSERT_GT(rowsOf(list, "items"), 10);
    // The first drug with card lines.
    const RecordSet& items = list.list().items();
    int row = 0;
    for (; row < items.rowCount(); ++row) {
        // Selecting a row makes the form load that item's card, so the loop walks the grid as a
        // user would until a card has more than one line.
        list.items()->setCurrentRow(row);
        if (rowsOf(list, "card") > 1)
            break;
    }
    ASSERT_LT(row, items.rowCount());
    test::button(list, QStringLiteral("คำนวน StockCard ทั้งหมด"))->click();
    // items refers to the form's own record set, so this reads the total as it stands after the
    // recalculation.
    EXPECT_GT(items.valueAt(row, items.requireField(u"qty_total")).toInt(), 0);
    list.resize(1280, 800);
    test::keepPicture(list, QStringLiteral("ProductSubListForm.png"));

    const QString icode = items.valueAt(row, 0).toString();
    // Year and month both come from the shifted date: in January this is December of the year
    // before. addMonths() falls back to the last day of a shorter month, so 31 March still gives
    // February.
    const QDate month = QDate::currentDate().addMonths(-1);
    OutStockHOSxPForm allocation(db(), ui, icode, buddhistYear(month.year()), month.month(), 1);
    EXPECT_GT(allocation.view().rows().rowCount(), 0);
    EXPECT_FALSE(allocation.view().rows().value(u"lot_no").toString().isEmpty());
    test::keepPicture(allocation, QStringLiteral("OutStockHOSxPForm.png"));

    const RecordSet& card = list.list().card();
    SubStockAdjustForm adjust(links, card.valueAt(0, card.requireField(u"ds_stockin_detail_id")).toLongLong(),
                              1);
    ASSERT_GT(adjust.adjust().lotLines().rowCount(), 0);
    // The box takes the counted stock, not the difference: with a balance of 20, 23 is entered and
    // qtyIn() becomes 3.
    adjust.trueStockBox()->setValue(adjust.adjust().lotBalance() + 3);
    EXPECT_EQ(3, adjust.adjust().qtyIn());
    test::keepPicture(adjust, QStringLiteral("SubStockAdjustForm.png"));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'\n').toStdString();
}

TEST_F(SubStockFormsTest, monthSummariesAndTheirEditor)
{
    SummaryCheckPointForm form(links);
    const QDate previous = QDate::currentDate().addMonths(-1);
    form.showYear(buddhistYear(previous.year()));
    // selectMonth() counts from 0, so March, month 3, is passed as 2.
    form.selectMonth(previous.month() - 1);
    EXPECT_GT(rowsOf(form, "lines"), 5);
    form.linesGrid()->setCurrentRow(1);
    EXPECT_GT(form.browser().history().rowCount(), 0);
    test::keepPicture(form, QStringLiteral("SummaryCheckPointForm.png"));

    // The month before it is locked: a user without "ADMIN" is told so.
    const QDate locked = previous.addMonths(-1);
    // The year is set again because the two months can lie on either side of a new year: in
    // February, previous is January and locked is December.
    form.showYear(buddhistYear(locked.year()));
    form.selectMonth(locked.month() - 1);
    form.recalculate();
    // Equality with a list of one also shows that the steps before it gave no message.
    EXPECT_EQ(QStringList{QStringLiteral("Locked")}, ui.messages);

    SummaryCheckPointEditForm editor(links, buddhistYear(QDate::currentDate().year()),
                                     QDate::currentDate().month());
    test::button(editor, QStringLiteral("Recal"))->click();
    EXPECT_GT(editor.grid()->model()->rowCount(), 10);
    test::keepPicture(editor, QStringLiteral("SummaryCheckPointEditForm.png"));

    PermissionSubStockForm permissions(links);
    EXPECT_GT(rowsOf(permissions, "users"), 0);
    test::keepPicture(permissions, QStringLiteral("PermissionSubStockForm.png"));
}

}  // namespace
