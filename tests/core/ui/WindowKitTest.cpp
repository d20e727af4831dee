#include "core/data/RecordSet.h"
#include "core/data/TableFile.h"
#include "core/db/DatabaseError.h"
#include "core/ui/BuddhistDateEdit.h"
#include "core/ui/BuddhistDateText.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/GridFooter.h"
#include "core/ui/GridModel.h"
#include "core/ui/GridNumberFormat.h"
#include "core/ui/PopupPicker.h"
#include "core/ui/QtUiServices.h"
#include "core/ui/RecordSetGrid.h"
#include "core/util/BusyGuard.h"
#include "core/util/UserError.h"

#include "ScriptedUi.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

using namespace orvane;

namespace {

RecordSet sampleItems()
{
    RecordSet rows({FieldDef{.name = "icode", .type = FieldType::String, .size = 7, .key = true},
                    FieldDef{.name = "name", .type = FieldType::String, .size = 100},
                    FieldDef{.name = "qty", .type = FieldType::Int32},
                    FieldDef{.name = "price", .type = FieldType::Double},
                    FieldDef{.name = "expire_date", .type = FieldType::Date},
                    FieldDef{.name = "istatus", .type = FieldType::String, .size = 1}});
    rows.appendRow({"1000001", "พาราเซตามอล 500 mg", qint64(1200), 1234.5, QDate(2024, 1, 31), "Y"}, false);
    rows.appendRow({"1000002", "ยาแก้ไอ น้ำดำ", qint64(-30), -3.0, QVariant(), "N"}, false);
    rows.appendRow({"1000003", "ผ้าก๊อซ", qint64(0), 0.004, QDate(2025, 12, 1), "Y"}, false);
    return rows;
}

void press(QWidget* target, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

}  // namespace

TEST(GridNumberFormat, formatsLikeTheGridsNotation)
{
    struct Case {
        const char* pattern;
        double value;
        const char* shown;
    };
    const Case cases[] = {
        {",0.00;-,0.00", 1234.5, "1,234.50"},
        {",0.00;-,0.00", -1234567.891, "-1,234,567.89"},
        {",0.00;-,0.00", 0.0, "0.00"},
        {",0;-,0", 1234, "1,234"},
        {",0;-,0", -30, "-30"},
        {",0;-,0", 999.6, "1,000"},
        {"0.##", 2.5, "2.5"},
        {"0.##", 3.0, "3"},
        {"#,##0.00 บาท", 12.3, "12.30 บาท"},
        {"0.00", -0.001, "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridNumberFormat(c.pattern).format(c.value), QString::fromUtf8(c.shown))
            << c.pattern << " " << c.value;
}

TEST(BuddhistDateText, showsAndReadsBuddhistEraYears)
{
    EXPECT_EQ(BuddhistDateText::fromDate(QDate(2024, 1, 31)), "31/01/2567");
    EXPECT_EQ(BuddhistDateText::fromDateTime(QDateTime(QDate(2023, 10, 1), QTime(8, 5, 9))),
              "01/10/2566 08:05:09");
    EXPECT_EQ(BuddhistDateText::fromDate(QDate()), "");

    struct Case {
        const char* typed;
        QDate date;
    };
    const Case cases[] = {
        {"31/01/2567", QDate(2024, 1, 31)},
        {"1/2/2567", QDate(2024, 2, 1)},
        {"29-02-2567", QDate(2024, 2, 29)},
        {"5.6.67", QDate(2024, 6, 5)},
        {"30/02/2567", QDate()},
        {"31/01/2024", QDate()},
        {"hello", QDate()},
    };
    for (const Case& c : cases) {
        const auto read = BuddhistDateText::toDate(c.typed);
        EXPECT_EQ(read.value_or(QDate()), c.date) << c.typed;
    }
    EXPECT_EQ(BuddhistDateText::toDateTime("31/01/2567 13:45").value(),
              QDateTime(QDate(2024, 1, 31), QTime(13, 45)));
    EXPECT_FALSE(BuddhistDateText::toDateTime("31/01/2567 25:00"));
}

TEST(BuddhistDateEdit, aRefusedTextIsToldWhyAndTheGoodValueComesBack)
{
    test::testApp();
    BuddhistDateEdit box;
    box.setDate(QDate(2024, 1, 31));
    QStringList told;
    QObject::connect(&box, &BuddhistDateEdit::inputRefused, [&told](const QString& why) { told << why; });
    const std::pair<const char*, const char*> cases[] = {
        {"01/01/2024", "ไม่ใช่ปีพุทธศักราช"},  // a Gregorian year
        {"30/02/2567", "ไม่มีวันที่"},
        {"hello", "วว/ดด/ปปปป"},
    };
    for (const auto& [typed, why] : cases) {
        box.lineEdit()->setText(QString::fromUtf8(typed));
        emit box.lineEdit()->editingFinished();
        EXPECT_TRUE(box.lastRefusal().contains(QString::fromUtf8(why)))
            << typed << ": " << box.lastRefusal().toStdString();
        EXPECT_EQ(box.date(), QDate(2024, 1, 31)) << typed;
    }
    EXPECT_EQ(told.size(), 3);
    EXPECT_TRUE(told[0].contains("2567")) << told[0].toStdString();  // the year it meant
    EXPECT_EQ(BuddhistDateText::refusal("31/01/2567"), QString());
}

TEST(RecordSetGrid, showsDeclaredColumnsWithFormatsDatesIconsAndFooterSums)
{
    test::testApp();
    RecordSet rows = sampleItems();
    RecordSetGrid grid(rows,
                       {GridColumn::rowNumber(), GridColumn::field("รายการ", "name"),
                        GridColumn::field("จำนวน", "qty").format(",0;-,0").sum(),
                        GridColumn::field("ราคา", "price").format(",0.00;-,0.00").sum(),
                        GridColumn::field("หมดอายุ", "expire_date"), GridColumn::iconWhenY("ใช้งาน", "istatus"),
                        GridColumn::field("", "icode").hidden()});
    GridModel& model = *grid.model();
    const auto shown = [&](int row, int column) { return model.index(row, column).data().toString(); };
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "รายการ");
    EXPECT_EQ(shown(2, 0), "3");
    EXPECT_EQ(shown(0, 2), "1,200");
    EXPECT_EQ(shown(1, 3), "-3.00");
    EXPECT_EQ(shown(0, 4), "31/01/2567");
    EXPECT_EQ(shown(1, 4), "");
    EXPECT_FALSE(model.index(0, 5).data(Qt::DecorationRole).isNull());
    EXPECT_TRUE(model.index(1, 5).data(Qt::DecorationRole).isNull());
    EXPECT_TRUE(grid.view()->isColumnHidden(6));

    GridFooter footer(*grid.view(), model);
    EXPECT_EQ(footer.textOf(2), "1,170");
    EXPECT_EQ(footer.textOf(3), "1,231.50");
    EXPECT_EQ(footer.textOf(1), "");

    // The grid with its footer paints (the footer lines its sums up under
    // the columns of its sibling view).
    grid.resize(700, 300);
    grid.show();
    EXPECT_FALSE(grid.grab().isNull());
}

TEST(RecordSetGrid, editingACellEditsTheRecordSetAndCheckBoxesWriteTheirValues)
{
    test::testApp();
    RecordSet rows = sampleItems();
    RecordSetGrid grid(rows, {GridColumn::field("จำนวน", "qty").editable().sum(),
                              GridColumn::check("ใช้งาน", "istatus").editable(),
                              GridColumn::field("หมดอายุ", "expire_date").editable()});
    GridModel& model = *grid.model();
    ASSERT_TRUE(model.setData(model.index(1, 0), QString("45"), Qt::EditRole));
    ASSERT_TRUE(model.setData(model.index(1, 1), Qt::Checked, Qt::CheckStateRole));
    ASSERT_TRUE(model.setData(model.index(0, 1), Qt::Unchecked, Qt::CheckStateRole));
    ASSERT_TRUE(model.setData(model.index(2, 2), QDate(2026, 3, 1), Qt::EditRole));
    EXPECT_EQ(rows.valueAt(1, rows.fieldIndex(u"qty")).toLongLong(), 45);
    EXPECT_EQ(rows.valueAt(1, rows.fieldIndex(u"istatus")).toString(), "Y");
    EXPECT_EQ(rows.valueAt(0, rows.fieldIndex(u"istatus")).toString(), "N");
    EXPECT_EQ(model.index(2, 2).data().toString(), "01/03/2569");
    EXPECT_EQ(rows.changeCount(), 3);
    EXPECT_FALSE(model.setData(model.index(0, 0), QString("many"), Qt::EditRole));
}

TEST(PopupPicker, searchesAsTheUserTypesAndTakesTheRowWithTheKeyboard)
{
    test::testApp();
    QStringList searched;
    test::ScriptedUi ui;
    PopupPicker picker(
        {GridColumn::field("ชื่อสินค้า", "name")}, "icode",
        [&](const QString& text) {
            searched << text;
            RecordSet all = sampleItems();
            RecordSet found(all.fields());
            for (int row = 0; row < all.rowCount(); ++row) {
                std::vector<QVariant> values;
                for (int f = 0; f < all.fieldCount(); ++f)
                    values.push_back(all.valueAt(row, f));
                if (values[1].toString().contains(text))
                    found.appendRow(values, false);
            }
            return found;
        },
        ui);
    picker.setInitialText("ยา");
    picker.show();
    EXPECT_EQ(picker.searchBox()->text(), "ยา");
    EXPECT_EQ(picker.searchBox()->cursorPosition(), 2);
    EXPECT_EQ(searched, QStringList{"ยา"});
    picker.searchBox()->setText("ยา ");  // trimmed before searching
    EXPECT_EQ(searched.last(), "ยา");

    picker.searchBox()->setText("");
    EXPECT_EQ(searched.size(), 2);  // an empty text does not search
    picker.searchBox()->setText("า");
    press(picker.searchBox(), Qt::Key_Down);
    press(picker.searchBox(), Qt::Key_Down);
    press(picker.searchBox(), Qt::Key_Up);
    press(picker.searchBox(), Qt::Key_Return);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.chosenKey(), "1000002");
    EXPECT_EQ(picker.rows().value(u"name").toString(), "ยาแก้ไอ น้ำดำ");
}

TEST(PopupPicker, escapeClearsTheChoiceAndBackspaceInTheGridReturnsToTheSearchBox)
{
    test::testApp();
    test::ScriptedUi ui;
    PopupPicker picker(
        {GridColumn::field("ชื่อสินค้า", "name")}, "icode", [](const QString&) { return sampleItems(); }, ui);
    picker.setInitialText("x");
    picker.show();
    QApplication::setActiveWindow(&picker);
    picker.grid()->view()->setFocus();
    press(picker.grid()->view(), Qt::Key_Backspace);
    EXPECT_TRUE(picker.searchBox()->hasFocus());
    press(picker.grid()->view(), Qt::Key_Return);
    EXPECT_EQ(picker.chosenKey(), "1000001");
    picker.show();
    press(&picker, Qt::Key_Escape);
    EXPECT_EQ(picker.result(), QDialog::Rejected);
    EXPECT_EQ(picker.chosenKey(), "");
}

TEST(ExcelExport, isAWorkbookWhateverTheNameTheUserTyped)
{
    QTemporaryDir dir;
    const RecordSet rows = sampleItems();
    EXPECT_EQ(TableFile::fieldColumns(rows).size(), 6);
    for (const char* name : {"items.xlsx", "items.xls", "items"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        TableFile::writeWorkbook(path, rows, TableFile::fieldColumns(rows));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(file.read(2), "PK") << name;  // a zip package
    }
    EXPECT_THROW(
        TableFile::writeWorkbook(dir.filePath("missing/x.xlsx"), rows, TableFile::fieldColumns(rows)),
        std::runtime_error);
}

namespace {

// Records which box showed a text, and how deep the busy cursor is.
class BoxRecorder : public test::ScriptedUi {
public:
    QStringList errors;
    QStringList warnings;
    int busy = 0;
    void error(const QString& text) override
    {
        EXPECT_EQ(busy, 0) << "the box shows under the busy cursor";
        errors << text;
    }
    void warning(const QString& text) override
    {
        EXPECT_EQ(busy, 0) << "the box shows under the busy cursor";
        warnings << text;
    }
    void setBusy(bool on) override { busy += on ? 1 : -1; }
};

}  // namespace

TEST(ErrorGuard, aClickShowsWhatItsActionThrowsInItsBoxWithTheCursorRestored)
{
    test::testApp();
    struct Case {
        std::function<void()> fault;
        QStringList errors;
        QStringList warnings;
    };
    const Case cases[] = {
        {[] { throw DatabaseError("Table 'ds_stockin' doesn't exist", 1146); },
         {"Table 'ds_stockin' doesn't exist"},
         {}},
        {[] { throw UserError(QStringLiteral("มีผู้ใช้อื่นกำลังบันทึกสินค้านี้อยู่")); },
         {},
         {QStringLiteral("มีผู้ใช้อื่นกำลังบันทึกสินค้านี้อยู่")}},
        {[] { throw std::runtime_error("bad template"); }, {"bad template"}, {}},
        {[] {}, {}, {}},
    };
    for (const Case& c : cases) {
        BoxRecorder ui;
        QPushButton button;
        // clicked(bool) reaches an action that takes no argument.
        QObject::connect(&button, &QPushButton::clicked, &button, guarded(ui, [&] {
            BusyGuard busy(ui);
            c.fault();
        }));
        button.click();
        EXPECT_EQ(ui.errors, c.errors);
        EXPECT_EQ(ui.warnings, c.warnings);
        EXPECT_EQ(ui.busy, 0);
    }
}

TEST(QtUiServices, whileBusyNoSecondCommandCanStartAndAfterwardsOnlyWhatWasEnabledComesBack)
{
    test::testApp();
    QMainWindow main;
    auto* ribbon = new QPushButton(QStringLiteral("ribbon"));
    main.setMenuWidget(ribbon);
    auto* window = new QWidget;
    main.setCentralWidget(window);
    auto* save = new QPushButton(QStringLiteral("save"), window);
    auto* off = new QPushButton(QStringLiteral("off"), window);
    off->setEnabled(false);
    QtUiServices ui(&main);
    ui.setBusy(true);
    ui.setBusy(true);  // a step inside a longer one
    EXPECT_FALSE(ribbon->isEnabled());
    EXPECT_FALSE(save->isEnabled());
    ui.setBusy(false);
    EXPECT_FALSE(save->isEnabled());
    ui.setBusy(false);
    EXPECT_TRUE(ribbon->isEnabled());
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(off->isEnabled());
}
