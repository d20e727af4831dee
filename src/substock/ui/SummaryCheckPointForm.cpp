/*
 * Browses month summaries as a chain: the chosen year fills the months, the current month its
 * lines, and the current line the three history tabs. browser_ holds the record sets;
 * showMonths(), showLines() and showHistory() each refill one level, reload its grid and call the
 * level below, so a call refreshes everything that hangs under it. Months are addressed by their
 * row in the grid, with -1 for none. After an edit, a recalculation or a deletion the chain is run
 * from the top and the same row number is selected again.
 */
#include "substock/ui/SummaryCheckPointForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/GridModel.h"
#include "core/ui/RecordSetGrid.h"
#include "core/ui/WindowHost.h"
#include "substock/ui/SummaryCheckPointEditForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSysInfo>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The format of the four period fields. Their texts are also handed to the receipt and dispensing
// reports as values, so changing it changes what those reports receive, not just the display.
const QString kMoment = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// Makes a summed number column. The caption is decoded as UTF-8 because it holds Thai text; the
// field name is plain ASCII, for which Latin-1 is enough.
GridColumn qty(const char* caption, const char* field)
{
    return GridColumn::field(QString::fromUtf8(caption), QString::fromLatin1(field))
        .format(QStringLiteral(",0;-,0"))
        .sum();
}
// The counterpart of qty() for columns that need neither a number format nor a sum.
GridColumn text(const char* caption, const char* field)
{
    return GridColumn::field(QString::fromUtf8(caption), QString::fromLatin1(field));
}

// A history page: its grid, then a row of the widgets given.
QWidget* page(RecordSetGrid* grid, std::initializer_list<QWidget*> row)
{
    // The page starts without a parent and gets one from addTab(). Its layouts move the grid and
    // the row widgets under it, although they were created as children of the form.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(grid, 1);
    auto* line = new QHBoxLayout;
    for (QWidget* w : row)
        line->addWidget(w);
    line->addStretch();
    layout->addLayout(line);
    return page;
}

}  // namespace

SummaryCheckPointForm::SummaryCheckPointForm(SubStockLinks links, QWidget* parent)
    : QWidget(parent),
      links_(links),
      browser_(*links.local, *links.ui, links.isAdmin),
      year_(new QComboBox(this)),
      search_(new QLineEdit(this)),
      month_(new QLabel(this)),
      onlyEmpty_(new QCheckBox(QStringLiteral("แสดงเฉพาะรายการที่หมด"), this)),
      incomeFrom_(new QLineEdit(this)),
      incomeTo_(new QLineEdit(this)),
      dispensingFrom_(new QLineEdit(this)),
      dispensingTo_(new QLineEdit(this)),
      receiptReports_(new QComboBox(this)),
      dispensingReports_(new QComboBox(this)),
      historyReports_(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("สรุปยอดสินค้า"));
    setAttribute(Qt::WA_DeleteOnClose);
    months_ = new RecordSetGrid(
        browser_.months(),
        {text("ปี", "peroid_year"), text("เดือน", "peroid_month"), text("วันที่สรุปยอด", "date_summary"),
         text("เวลา", "time_summary"), text("LOCK", "lock")},
        this);
    lines_ = new RecordSetGrid(
        browser_.lines(),
        {GridColumn::rowNumber(), text("รายการ", "name").width(40), qty("ยอดยกมา", "income"),
         qty("ยอดรับเข้า", "qty_in"), qty("ยอดจ่าย HOSxP", "hosxp_out"), qty("จำนวนคงเหลือ", "balance"),
         GridColumn::check(QStringLiteral("พิมพ์"), QStringLiteral("ISPrint")).editable()},
        this);
    months_->setObjectName(QStringLiteral("months"));
    lines_->setObjectName(QStringLiteral("lines"));
    // The year is stored as item data besides the text, so findData() and currentData() work with
    // the number.
    for (int y : browser_.years())
        year_->addItem(QString::number(y), y);
    const int thisYear = buddhistYear(QDate::currentDate().year());
    // The current year is offered even when browser_ lists no month for it. The combo is therefore
    // never empty, and the selection below always finds its entry.
    if (year_->findData(thisYear) < 0)
        year_->addItem(QString::number(thisYear), thisYear);
    year_->setCurrentIndex(year_->findData(thisYear));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("รายการสรุปยอด"), this));
    auto* searchGroup = new QGroupBox(QStringLiteral("ค้นหา"), this);
    auto* searchRow = new QHBoxLayout(searchGroup);
    auto* show = new QPushButton(QStringLiteral("แสดง"), this);
    searchRow->addWidget(new QLabel(QStringLiteral("สรุปยอด ณ ปี"), this));
    searchRow->addWidget(year_);
    searchRow->addWidget(show);
    searchRow->addStretch();
    layout->addWidget(searchGroup);

    auto* monthsGroup = new QGroupBox(QStringLiteral("รายการบันทึก"), this);
    (new QVBoxLayout(monthsGroup))->addWidget(months_);
    auto* linesGroup = new QGroupBox(QStringLiteral("รายละเอียด"), this);
    auto* linesLayout = new QVBoxLayout(linesGroup);
    auto* filter = new QHBoxLayout;
    auto* find = new QPushButton(QStringLiteral("ค้นหา"), this);
    auto* excel = new QPushButton(QStringLiteral("Excel"), this);
    auto* print = new QPushButton(QStringLiteral("พิมพ์"), this);
    filter->addWidget(new QLabel(QStringLiteral("ค้นหา"), this));
    filter->addWidget(search_, 1);
    filter->addWidget(find);
    filter->addWidget(month_);
    filter->addWidget(onlyEmpty_);
    filter->addWidget(excel);
    filter->addWidget(print);
    linesLayout->addLayout(filter);
    linesLayout->addWidget(lines_, 1);
    auto* top = new QSplitter(Qt::Horizontal, this);
    top->addWidget(monthsGroup);
    top->addWidget(linesGroup);
    // The months keep room for their date, time and lock.
    top->setSizes({440, 840});
    // buildHistory() has to run before the first showMonths(): it creates the three history grids,
    // which showHistory() reloads at the end of that chain.
    auto* historyGroup = new QGroupBox(QStringLiteral("Stock Card"), this);
    (new QVBoxLayout(historyGroup))->addWidget(buildHistory());
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(top);
    split->addWidget(historyGroup);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);

    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("เพิ่มรายการ"), this);
    auto* summarise = new QPushButton(QStringLiteral("สรุปยอด"), this);
    auto* remove = new QPushButton(QStringLiteral("DeleteBtn"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addWidget(add);
    buttons->addWidget(summarise);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(1280, 800);
    fillReports(receiptReports_, *links_.local, SummaryCheckPoint::kReceiptReports);
    fillReports(dispensingReports_, *links_.local, SummaryCheckPoint::kDispensingReports);
    fillReports(historyReports_, *links_.local, SummaryCheckPoint::kHistoryReports);
    // The first fill comes before the connections, so the chain runs once by direct calls and is
    // not started again by signals from the combo or the grids.
    showMonths();

    UiServices& ui = *links_.ui;
    connect(show, &QPushButton::clicked, this, guarded(ui, [this] { showMonths(); }));
    connect(year_, &QComboBox::currentIndexChanged, this, guarded(ui, [this] { showMonths(); }));
    connect(months_, &RecordSetGrid::currentRowChanged, this, guarded(ui, [this] { showLines(); }));
    connect(find, &QPushButton::clicked, this, guarded(ui, [this] { showLines(); }));
    // The lines are filtered while the user types; the search button beside the field runs the
    // same call again.
    connect(search_, &QLineEdit::textChanged, this, guarded(ui, [this] { showLines(); }));
    connect(onlyEmpty_, &QCheckBox::toggled, this, guarded(ui, [this] { showLines(); }));
    connect(lines_, &RecordSetGrid::currentRowChanged, this, guarded(ui, [this] { showHistory(); }));
    // Exports what browser_ holds at the time of the click, that is the lines left by the search
    // text and the check box.
    connect(excel, &QPushButton::clicked, this,
            guarded(ui, [this] { exportRows(*links_.ui, browser_.lines()); }));
    // The rows are staged first, and the report is printed only if stagePrint() returns true. The
    // host name goes both to the staging and to the report values, so the two have to stay the
    // same.
    connect(print, &QPushButton::clicked, this, guarded(ui, [this] {
                if (browser_.stagePrint(currentMonth(), QSysInfo::machineHostName()))
                    printLocal(links_, SummaryCheckPoint::kPrintReport,
                               {SummaryCheckPoint::kPrintName, QSysInfo::machineHostName()}, this);
            }));
    addMenuItem(months_, QStringLiteral("ReCal"), ui, [this] { recalculate(); });
    // Shared by the menu entry and the button. The row is kept from before the deletion: when row
    // 2 of 0 to 4 goes and the order stays, the former row 3 is selected next. With no month
    // selected, -1 is passed on, so browser_.remove() has to cope with it.
    const auto removeMonth = [this] {
        const int row = currentMonth();
        if (browser_.remove(row, links_.session->currentLoginName)) {
            showMonths();
            selectMonth(row);
        }
    };
    addMenuItem(months_, QStringLiteral("ลบ"), ui, removeMonth);
    // Only the months grid is reloaded, since it shows the lock; the search text, the lines and
    // the history stay as they are.
    addMenuItem(months_, QStringLiteral("Lock"), ui, [this] {
        browser_.setLocked(currentMonth(), true, links_.session->currentLoginName);
        months_->reload();
    });
    addMenuItem(months_, QStringLiteral("Un-Lock"), ui, [this] {
        browser_.setLocked(currentMonth(), false, links_.session->currentLoginName);
        months_->reload();
    });
    // This button opens the editor without asking mayChange(), while the next one passes true and
    // opens it only if the month may be changed.
    connect(add, &QPushButton::clicked, this, guarded(ui, [this] { openEditor(false); }));
    connect(summarise, &QPushButton::clicked, this, guarded(ui, [this] { openEditor(true); }));
    connect(remove, &QPushButton::clicked, this, guarded(ui, removeMonth));
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
}

// Builds the three history tabs and connects their buttons. It relies on the period fields and
// report combos made in the initialiser list, and is called once, from the constructor, because
// each call would create new grids and overwrite the pointers.
QWidget* SummaryCheckPointForm::buildHistory()
{
    receipts_ =
        new RecordSetGrid(browser_.receipts(),
                          {text("วันที่", "ds_substockin_date"), qty("เข้า", "qty_in"), text("Lot No.", "lot_no"),
                           text("หมดอายุ", "expire_date"), text("department_id", "department_id"),
                           text("ds_stockin_detail_id", "ds_stockin_detail_id")},
                          this);
    dispensing_ = new RecordSetGrid(browser_.dispensing(),
                                    {GridColumn::rowNumber(), text("ผู้รับบริการ", "ptname").width(26),
                                     qty("จ่าย", "qty"), text("วัน-เวลา จ่าย", "rxdatetime"), text("HN", "hn"),
                                     text("VN", "vn"), text("AN", "an"), text("Staff", "staff")},
                                    this);
    history_ = new RecordSetGrid(
        browser_.history(),
        {text("ปี", "peroid_year"), text("เดือน", "month_name"), qty("ยกมา", "income"), qty("รับเข้า", "qty_in"),
         qty("มีอยู่", "available"), qty("จ่าย HOSxP", "hosxp_out"), qty("คงเหลือ", "balance")},
        this);
    // These fields only display the periods; showHistory() overwrites them on each run, so typed
    // input would be lost.
    for (QLineEdit* e : {incomeFrom_, incomeTo_, dispensingFrom_, dispensingTo_}) {
        e->setReadOnly(true);
        e->setMinimumWidth(150);
    }
    UiServices& ui = *links_.ui;
    const auto button = [this](const char* caption) {
        return new QPushButton(QString::fromUtf8(caption), this);
    };
    QPushButton* printReceipts = button("พิมพ์");
    QPushButton* excelReceipts = button("Excel");
    QPushButton* printDispensing = button("พิมพ์");
    QPushButton* excelDispensing = button("Excel");
    QPushButton* cal = button("Cal");
    QPushButton* issue = button("จ่าย");
    QPushButton* printHistory = button("พิมพ์");
    QPushButton* excelHistory = button("Excel");
    auto* lotNoUse = new QLineEdit(this);
    auto* lotNoValue = new QLineEdit(this);
    lotNoUse->setObjectName(QStringLiteral("lot_no_use"));
    lotNoValue->setObjectName(QStringLiteral("lot_no_value"));

    auto* tabs = new QTabWidget(this);
    tabs->addTab(page(receipts_, {incomeFrom_, incomeTo_, new QLabel(QStringLiteral("ฟอร์ม"), this),
                                  receiptReports_, printReceipts, excelReceipts}),
                 QStringLiteral("ประวัติการรับเข้า"));
    tabs->addTab(page(dispensing_, {dispensingFrom_, dispensingTo_, new QLabel(QStringLiteral("ฟอร์ม"), this),
                                    dispensingReports_, printDispensing, excelDispensing, cal, issue,
                                    lotNoUse, lotNoValue}),
                 QStringLiteral("ประวัติจ่าย HOSxP"));
    tabs->addTab(page(history_, {new QLabel(QStringLiteral("ฟอร์ม"), this), historyReports_, printHistory,
                                 excelHistory}),
                 QStringLiteral("Stock Card"));

    // Gives the icode of the current line, or an empty string without a valid one. It looks the
    // line up at the time of the click, and captures only this, so the handlers can keep copies of
    // it after the function has returned.
    const auto icode = [this] {
        const int row = lines_->currentRow();
        const RecordSet& l = browser_.lines();
        return row < 0 || row >= l.rowCount() ? QString()
                                              : l.valueAt(row, l.requireField(u"icode")).toString();
    };
    // The values are a list of ten by position: the icode first, the start of the period second,
    // seven empty ones, the end tenth. The empty ones hold the places, so removing one would shift
    // the end date.
    connect(printReceipts, &QPushButton::clicked, this, guarded(ui, [this, icode] {
                if (!browser_.receipts().isEmpty())
                    printLocal(links_, receiptReports_->currentText(),
                               {icode(), incomeFrom_->text(), {}, {}, {}, {}, {}, {}, {}, incomeTo_->text()},
                               this);
            }));
    // Here the order differs from the receipts: start, end, seven empty values, then the icode as
    // the tenth. The condition looks at the month's lines, not at the dispensing rows.
    connect(printDispensing, &QPushButton::clicked, this, guarded(ui, [this, icode] {
                if (!browser_.lines().isEmpty())
                    printLocal(
                        links_, dispensingReports_->currentText(),
                        {dispensingFrom_->text(), dispensingTo_->text(), {}, {}, {}, {}, {}, {}, {}, icode()},
                        this);
            }));
    // This report takes the icode as its single value, without a period.
    connect(printHistory, &QPushButton::clicked, this, guarded(ui, [this, icode] {
                if (!browser_.lines().isEmpty())
                    printLocal(links_, historyReports_->currentText(), {icode()}, this);
            }));
    connect(excelReceipts, &QPushButton::clicked, this,
            guarded(ui, [this] { exportRows(*links_.ui, browser_.receipts()); }));
    connect(excelDispensing, &QPushButton::clicked, this,
            guarded(ui, [this] { exportRows(*links_.ui, browser_.dispensing()); }));
    connect(excelHistory, &QPushButton::clicked, this,
            guarded(ui, [this] { exportRows(*links_.ui, browser_.history()); }));
    // Reads the history of the current line again without touching the months or the lines.
    connect(cal, &QPushButton::clicked, this, guarded(ui, [this] { showHistory(); }));
    return tabs;
}

// Returns the current row only if the grid's model has it, otherwise -1. With 3 months, rows 0 to
// 2 are returned as they are, and 3 gives -1, as can happen after the list has become shorter.
int SummaryCheckPointForm::currentMonth() const
{
    const int row = months_->currentRow();
    return row >= 0 && row < months_->model()->rowCount() ? row : -1;
}

// The direct call to showLines() refreshes the lines even when the row was already the current one
// and the grid reports no change.
void SummaryCheckPointForm::selectMonth(int row)
{
    months_->setCurrentRow(row);
    showLines();
}

// Selects a year from outside the combo and adds it first if it is not listed.
void SummaryCheckPointForm::showYear(int buddhistYear)
{
    const int at = year_->findData(buddhistYear);
    if (at < 0)
        year_->addItem(QString::number(buddhistYear), buddhistYear);
    year_->setCurrentIndex(year_->findData(buddhistYear));
    // Qt emits currentIndexChanged only when the index changes, so this call makes sure the months
    // are read again when the year was already chosen.
    showMonths();
}

// Top of the chain: reads the months of the chosen year and everything below them.
void SummaryCheckPointForm::showMonths()
{
    browser_.showMonths(year_->currentData().toInt());
    months_->reload();
    // Drops the filter of the previous list. A field that is already empty emits no textChanged,
    // so showLines() is also called directly.
    search_->clear();
    showLines();
}

// Middle of the chain: fills the lines of the current month, narrowed by the search text and the
// check box. It runs without a month too, passing -1 to browser_ and clearing the label.
void SummaryCheckPointForm::showLines()
{
    const int row = currentMonth();
    // The label takes field 1 of the months record set by position, not by name, so it depends on
    // the field order in browser_.
    month_->setText(row < 0 ? QString() : browser_.months().valueAt(row, 1).toString());
    browser_.showLines(row, search_->text(), onlyEmpty_->isChecked());
    lines_->reload();
    // Called after the reload, because the history belongs to whichever line is current in the new
    // list.
    showHistory();
}

// End of the chain: reads the receipts, dispensing and months of the current line and shows their
// periods.
void SummaryCheckPointForm::showHistory()
{
    const int month = currentMonth();
    const int row = lines_->currentRow();
    const RecordSet& l = browser_.lines();
    if (month < 0 || row < 0 || row >= l.rowCount()) {
        // Without a month or a line the call is still made, with an empty icode and zero amounts,
        // so that the previous item's history is replaced. std::max turns a month of -1 into 0 and
        // leaves a row such as 3 unchanged.
        browser_.showHistory(std::max(month, 0), QString(), 0, 0);
    } else {
        browser_.showHistory(month, l.valueAt(row, l.requireField(u"icode")).toString(),
                             l.valueAt(row, l.requireField(u"income")).toInt(),
                             l.valueAt(row, l.requireField(u"qty_in")).toInt());
    }
    // The periods are read after browser_.showHistory(), so that they match the month it was just
    // given.
    incomeFrom_->setText(browser_.receiptsFrom().toString(kMoment));
    incomeTo_->setText(browser_.receiptsTo().toString(kMoment));
    dispensingFrom_->setText(browser_.dispensingFrom().toString(kMoment));
    dispensingTo_->setText(browser_.dispensingTo().toString(kMoment));
    receipts_->reload();
    dispensing_->reload();
    history_->reload();
}

// Opens the editor on the current month and reads everything again afterwards, whatever way the
// dialog was closed.
void SummaryCheckPointForm::openEditor(bool checkLock)
{
    const int row = currentMonth();
    // The row is tested first, so mayChange() is never asked about -1, and it is not asked at all
    // when checkLock is false.
    if (row < 0 || (checkLock && !browser_.mayChange(row)))
        return;
    // The editor gets the year and month numbers, not the row, since rows have a meaning only
    // within the present list.
    SummaryCheckPointEditForm editor(links_, browser_.yearOf(row), browser_.monthOf(row), this);
    editor.exec();
    showMonths();
    // showMonths() has reloaded the grid, so the row kept from before is selected again to return
    // to the edited month.
    selectMonth(row);
}

void SummaryCheckPointForm::recalculate()
{
    const int row = currentMonth();
    // If browser_ returns false, nothing is reloaded, and the selection and the search text stay
    // as they were.
    if (!browser_.recalculate(row, links_.session->currentLoginName))
        return;
    showMonths();
    selectMonth(row);
    // The focus goes back to the months grid, where the menu entry was called.
    months_->setFocus();
}

}  // namespace orvane
