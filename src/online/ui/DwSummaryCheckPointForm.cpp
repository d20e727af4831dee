/*
 * Shows the saved month summaries and lets the user recompute, lock, delete, print and export
 * them; browser_ holds the data and the grids show its record sets. Control runs down a chain:
 * showMonths() loads a year and selects a month, showLines() loads that month's lines under the
 * current filters, and showHistory() loads the history of a chosen line. At each stage browser_
 * refills its record sets first and the grids are reloaded after, an order that has to be kept.
 * compute() opens a modal window and then starts the chain again.
 */
#include "online/ui/DwSummaryCheckPointForm.h"

#include "core/data/TableFile.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/GridModel.h"
#include "core/ui/RecordSetGrid.h"
#include "core/util/BusyGuard.h"
#include "online/ui/DwSummaryCheckPointEditForm.h"
#include "reports/ui/ReportPrinting.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSysInfo>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Quantities show no decimals, amounts of money two.
const QString kQty = QStringLiteral(",0");
const QString kMoney = QStringLiteral(",0.00;-,0.00");

// Captions are decoded as UTF-8 because they hold Thai text; field names are plain ASCII, so
// Latin-1 is enough. The column also gets a sum.
GridColumn qty(const char* caption, const char* field)
{
    return GridColumn::field(QString::fromUtf8(caption), QString::fromLatin1(field)).format(kQty).sum();
}
GridColumn money(const char* caption, const char* field)
{
    return GridColumn::field(QString::fromUtf8(caption), QString::fromLatin1(field)).format(kMoney).sum();
}
GridColumn text(const char* caption, const char* field)
{
    return GridColumn::field(QString::fromUtf8(caption), QString::fromLatin1(field));
}

// Qt builds the context menu from the widget's own actions under ActionsContextMenu, so calling
// this again for the same widget adds one more entry, in call order. The widget owns the action.
void addMenu(QWidget* widget, const QString& caption, UiServices& ui, std::function<void()> action)
{
    auto* item = new QAction(caption, widget);
    QObject::connect(item, &QAction::triggered, widget, guarded(ui, std::move(action)));
    widget->addAction(item);
    widget->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// A history tab: its grid and, below it, the buttons given.
QWidget* tab(RecordSetGrid* grid, std::initializer_list<QWidget*> buttons)
{
    // The page starts without a parent: addTab() takes it over, and its layouts in turn make the
    // grid and the buttons its children.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(grid, 1);
    auto* row = new QHBoxLayout;
    for (QWidget* b : buttons)
        row->addWidget(b);
    // The stretch keeps the buttons at the left; with an empty button list it is all the row
    // holds.
    row->addStretch();
    layout->addLayout(row);
    return page;
}

}  // namespace

// dw, local, session and ui are dereferenced in the initialiser list and so must not be null,
// while deployment is first needed when showAll_ is clicked. The pointers are kept, so what they
// point to must outlive the window.
DwSummaryCheckPointForm::DwSummaryCheckPointForm(Links links, QWidget* parent)
    : QWidget(parent),
      links_(links),
      browser_(*links.dw, *links.local, *links.session, *links.ui, links.isAdmin),
      year_(new QComboBox(this)),
      department_(new QComboBox(this)),
      showAll_(new QPushButton(QStringLiteral("แสดงทั้งหมด"), this)),
      search_(new QLineEdit(this)),
      month_(new QLabel(this)),
      onlyEmpty_(new QCheckBox(QStringLiteral("แสดงรายการที่หมด"), this)),
      group_(new QComboBox(this)),
      receiptReports_(new QComboBox(this)),
      patientReports_(new QComboBox(this)),
      movementReports_(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("DwSummaryCheckPointForm"));
    UiServices& ui = *links_.ui;
    // Opened before the grids are bound to its record sets and before the department and group
    // names are read from it.
    browser_.open();

    months_ =
        new RecordSetGrid(browser_.months(),
                          {GridColumn::rowNumber(), text("ปี", "peroid_year"), text("เดือน", "peroid_month"),
                           text("วันที่สรุปยอด", "date_summary"), text("เวลา", "time_summary"),
                           GridColumn::iconWhenY(QStringLiteral("LOCK"), QStringLiteral("lock"))},
                          this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("รายการสรุปยอด Online"), this));
    auto* find = new QGroupBox(QStringLiteral("ค้นหา"), this);
    auto* findRow = new QHBoxLayout(find);
    auto* show = new QPushButton(QStringLiteral("แสดง"), find);
    findRow->addWidget(show);
    findRow->addWidget(new QLabel(QStringLiteral("สรุปยอด ณ ปี"), find));
    findRow->addWidget(year_);
    findRow->addWidget(new QLabel(QStringLiteral("คลังย่อย"), find));
    findRow->addWidget(department_, 1);
    findRow->addWidget(showAll_);
    showAll_->hide();
    layout->addWidget(find);

    auto* split = new QSplitter(Qt::Horizontal, this);
    // A QSplitter takes in widgets constructed with it as parent, in order of creation: this box
    // becomes index 0 and the right side index 1.
    auto* saved = new QGroupBox(QStringLiteral("รายการบันทึก"), split);
    (new QVBoxLayout(saved))->addWidget(months_);
    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    auto* details = new QGroupBox(QStringLiteral("รายละเอียด"), right);
    auto* detailRow = new QHBoxLayout(details);
    auto* findLines = new QPushButton(QStringLiteral("ค้นหา"), details);
    auto* excel = new QPushButton(QStringLiteral("Excel"), details);
    auto* print = new QPushButton(QStringLiteral("พิมพ์"), details);
    detailRow->addWidget(new QLabel(QStringLiteral("ค้นหา"), details));
    detailRow->addWidget(search_, 1);
    detailRow->addWidget(findLines);
    detailRow->addWidget(new QLabel(QStringLiteral("เดือน"), details));
    detailRow->addWidget(month_);
    detailRow->addWidget(excel);
    detailRow->addWidget(onlyEmpty_);
    detailRow->addWidget(print);
    detailRow->addWidget(new QLabel(QStringLiteral("กลุ่ม"), details));
    detailRow->addWidget(group_);
    rightLayout->addWidget(details);
    auto* vertical = new QSplitter(Qt::Vertical, right);
    // The build functions assign the grid pointers, which have no value until then, so nothing may
    // load lines or history before both have run.
    vertical->addWidget(buildSummaryTabs());
    vertical->addWidget(buildHistoryTabs());
    rightLayout->addWidget(vertical, 1);
    // Extra width goes mainly to the lines at index 1. The starting widths, 390 + 890, add up to
    // the 1280 the window is resized to below.
    split->setStretchFactor(1, 4);
    split->setSizes({390, 890});
    vertical->setSizes({420, 300});
    layout->addWidget(split, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* computeButton = new QPushButton(QStringLiteral("สรุปยอด"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    bottom->addWidget(computeButton);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // An empty item code asks for the whole month. The flag is what sets this command apart from
    // the next one, which passes false.
    addMenu(months_->view(), QStringLiteral("Recal เป็นยอดเริ่มต้น"), ui, [this] { compute({}, true); });
    addMenu(months_->view(), QStringLiteral("ReCal"), ui, [this] { compute({}, false); });
    // The row number is kept from before the deletion, because showMonths() moves the selection
    // back to the first row.
    addMenu(months_->view(), QStringLiteral("ลบ"), ui, [this] {
        const int row = currentMonth();
        if (row >= 0 && browser_.remove(row)) {
            showMonths();
            selectMonth(row);
        }
    });
    // Only the lock icon changes, so the month grid is redrawn without loading the year or the
    // lines again.
    addMenu(months_->view(), QStringLiteral("Lock"), ui, [this] {
        browser_.setLocked(currentMonth(), true);
        months_->reload();
    });
    addMenu(months_->view(), QStringLiteral("Un-Lock"), ui, [this] {
        browser_.setLocked(currentMonth(), false);
        months_->reload();
    });

    // The year is stored as item data beside its text, since showMonths() reads the number from
    // currentData().
    for (int y : DwSummaryCheckPoint::fiscalYears(QDate::currentDate()))
        year_->addItem(QString::number(y), y);
    // Selects by text; if no entry matches, the combo keeps the entry it already has.
    year_->setCurrentText(QString::number(orvane::fiscalYear(QDate::currentDate())));
    department_->addItems(browser_.departmentNames());
    group_->addItems(browser_.groupNames());
    // Lists the report templates whose names start with the family, for example all that match
    // "CUSTOM-DS-SUB-ERP1-%". The first by name becomes the preselected one; with no match the
    // combo stays empty and printHistory() then prints nothing.
    const auto fill = [this](QComboBox* combo, const char* family) {
        combo->addItems(links_.dw->sqlList(
            QStringLiteral("select name from reporttemplate where name like ? order by name"),
            {QString::fromLatin1(family) + u'%'}));
    };
    fill(receiptReports_, "CUSTOM-DS-SUB-ERP1-");
    fill(patientReports_, "CUSTOM-DS-SUB-ERP2-");
    fill(movementReports_, "CUSTOM-DS-SUB-ERP3-");
    // First load, done by hand because the signals are not connected yet. Connecting them earlier
    // would make filling year_ and group_ start loads of their own.
    showMonths();

    connect(show, &QPushButton::clicked, this, guarded(ui, [this] { showMonths(); }));
    // This signal also fires when code changes the index, and showYear() relies on that.
    connect(year_, &QComboBox::currentIndexChanged, this, guarded(ui, [this] { showMonths(); }));
    // textActivated fires only on a choice by the user, so refilling this combo from code does not
    // choose a department.
    connect(department_, &QComboBox::textActivated, this, guarded(ui, [this](const QString& name) {
                browser_.chooseDepartment(name);
                // Clearing and refilling group_ would otherwise emit currentTextChanged and load
                // lines for the old month list. The blocker lasts to the end of the handler, and
                // showMonths() then reads the new group directly.
                const QSignalBlocker quiet(group_);
                group_->clear();
                group_->addItems(browser_.groupNames());
                showMonths();
            }));
    // When browser_ answers false, the department list and the months stay as they are.
    connect(showAll_, &QPushButton::clicked, this, guarded(ui, [this] {
                if (!browser_.showAllDepartments(*links_.deployment))
                    return;
                department_->clear();
                department_->addItems(browser_.departmentNames());
                showMonths();
            }));
    connect(months_, &RecordSetGrid::currentRowChanged, this, guarded(ui, [this] { showLines(); }));
    connect(findLines, &QPushButton::clicked, this, guarded(ui, [this] { showLines(); }));
    connect(search_, &QLineEdit::textChanged, this, guarded(ui, [this] { showLines(); }));
    connect(onlyEmpty_, &QCheckBox::toggled, this, guarded(ui, [this] { showLines(); }));
    connect(group_, &QComboBox::currentTextChanged, this, guarded(ui, [this] { showLines(); }));
    // Exports the lines per receipt whichever of the two summary tabs is in front.
    connect(excel, &QPushButton::clicked, this, guarded(ui, [this] { exportRows(browser_.perLot()); }));
    connect(print, &QPushButton::clicked, this, guarded(ui, [this] { printLines(); }));
    connect(computeButton, &QPushButton::clicked, this, guarded(ui, [this] { compute({}, false); }));
    connect(close, &QPushButton::clicked, this, [this] { window()->close(); });
    resize(1280, 720);
}

// Builds the two views of a month's lines, per item and per receipt line. Both are bound to record
// sets that showLines() refills, and a row change in either one leads to showHistory(). The caller
// places the returned box.
QWidget* DwSummaryCheckPointForm::buildSummaryTabs()
{
    UiServices& ui = *links_.ui;
    perItem_ = new RecordSetGrid(
        browser_.perItem(),
        {GridColumn::rowNumber(), text("รายการ", "name").width(36), text("กลุ่ม", "subdrugtype_name"),
         qty("ยอดยกมา", "income"), money("มูลค่ายกมา", "income_price"), qty("ยอดรับเข้า", "qty_in"),
         money("มูลค่ารับเข้า", "in_price"), qty("จ่าย HOSxP", "hosxp_out"), money("มูลค่า HOSxP", "hosxp_price"),
         qty("ยอดจ่าย", "qty_out"), money("มูลค่าจ่าย", "out_price"), qty("จำนวนคงเหลือ", "balance"),
         money("มูลค่าคงเหลือ", "balance_price"),
         GridColumn::check(QStringLiteral("พิมพ์"), QStringLiteral("ISPrint"))},
        this);
    perLot_ = new RecordSetGrid(browser_.perLot(),
                                {GridColumn::rowNumber(),
                                 text("รายการ", "name").width(36),
                                 text("expire_date", "receipt_expire_date"),
                                 text("ds_substockin_detail_id", "ds_substockin_detail_id"),
                                 text("lot_no", "lot_no"),
                                 text("กลุ่ม", "subdrugtype_name"),
                                 qty("ยอดยกมา", "income"),
                                 money("ยกมาหน่วยละ", "unit_income_price_avg"),
                                 money("มูลค่ายกมา", "income_price"),
                                 qty("ยอดรับเข้า", "qty_in"),
                                 money("รับหน่วยละ", "unit_in_price_avg"),
                                 money("มูลค่ารับเข้า", "in_price"),
                                 qty("จ่าย HOSxP", "hosxp_out"),
                                 money("HOSxP หน่วยละ", "unit_hosxp_out_price_avg"),
                                 money("มูลค่า HOSxP", "hosxp_price"),
                                 qty("hosxp ไม่พอจ่าย", "hosxp_over"),
                                 qty("ยอดจ่าย", "qty_out"),
                                 money("จ่ายหน่วยละ", "unit_out_price_avg"),
                                 money("มูลค่าจ่าย", "out_price"),
                                 qty("จำนวนคงเหลือ", "balance"),
                                 money("คงเหลือหน่วยละ", "unit_balance_price_avg"),
                                 money("มูลค่าคงเหลือ", "balance_price"),
                                 GridColumn::check(QStringLiteral("พิมพ์"), QStringLiteral("ISPrint"))},
                                this);
    for (RecordSetGrid* grid : {perItem_, perLot_}) {
        for (const char* caption : {"Recal รายการนี้", "ReCal รายการนี้"})
            addMenu(grid->view(), QString::fromUtf8(caption), ui, [this] {
                // compute() takes an empty code as the whole month, so the empty case has to be
                // caught here; otherwise a command meant for one item would recompute them all.
                const QString icode = currentLotItem();
                if (icode.isEmpty())
                    links_.ui->message(DwSummaryCheckPoint::kChooseItemFirst);
                else
                    compute(icode, false);
            });
        // The grid is captured by value because showHistory() needs to know which of the two
        // record sets the row number belongs to.
        connect(grid, &RecordSetGrid::currentRowChanged, this,
                guarded(ui, [this, grid] { showHistory(grid); }));
    }
    connect(perLot_, &RecordSetGrid::rowActivated, this, guarded(ui, [this] {
                if (currentLotItem().isEmpty())
                    links_.ui->message(DwSummaryCheckPoint::kChooseItemFirst);
            }));
    auto* tabs = new QTabWidget(this);
    auto* box = new QGroupBox(QStringLiteral("สรุป"), this);
    (new QVBoxLayout(box))->addWidget(tabs);
    tabs->addTab(perItem_, QStringLiteral("แยกรายไอเทม"));
    tabs->addTab(perLot_, QStringLiteral("แยกรายครั้ง"));
    return box;
}

// Builds the five history grids and their buttons. The grids are bound to record sets of browser_
// that are refilled together by showHistory(), so the tabs describe the same item. The print
// buttons hand printHistory() the chosen template and a list of values.
QWidget* DwSummaryCheckPointForm::buildHistoryTabs()
{
    UiServices& ui = *links_.ui;
    receipts_ = new RecordSetGrid(
        browser_.receipts(),
        {GridColumn::rowNumber(), text("วันที่", "ds_substockin_date"), text("ประเภทรับ", "type_name"),
         qty("เข้า", "qty_in"), money("ราคาต่อหน่วย", "in_price"), text("Lot No.", "lot_no"),
         text("หมดอายุ", "expire_date")},
        this);
    patients_ = new RecordSetGrid(
        browser_.patients(),
        {GridColumn::rowNumber(), text("HN", "hn"), text("ผู้รับบริการ", "ptname"), text("VN", "vn"),
         qty("จ่าย", "qty"), text("วัน-เวลา จ่าย", "rxdatetime"), text("Staff", "staff")},
        this);
    issues_ = new RecordSetGrid(
        browser_.issues(),
        {GridColumn::rowNumber(), text("วันที่", "ds_substockout_date"), qty("ออก", "qty_out"),
         money("ราคาต่อหน่วย", "in_price"), text("Lot No.", "lot_no"), text("หมดอายุ", "expire_date")},
        this);
    movement_ =
        new RecordSetGrid(browser_.movement(),
                          {GridColumn::rowNumber(), text("ปี", "peroid_year"), text("เดือน", "month_name"),
                           qty("ยกมา", "income"), qty("รับเข้า", "qty_in"), qty("จ่าย HOSxP", "hosxp_out"),
                           qty("จ่ายออก", "qty_out"), qty("คงเหลือ", "balance")},
                          this);
    actions_ = new RecordSetGrid(
        browser_.actions(), {text("วัน-เวลา", "done_at"), text("การทำงาน", "action"), text("ผู้ทำ", "staff")},
        this);

    const auto button = [this](const char* caption) {
        return new QPushButton(QString::fromUtf8(caption), this);
    };
    auto* printReceipts = button("พิมพ์");
    auto* excelReceipts = button("Excel");
    auto* printPatients = button("พิมพ์");
    auto* excelPatients = button("Excel");
    auto* showPatients = button("แสดงข้อมูลจ่ายคนไข้");
    auto* printMovement = button("พิมพ์");
    auto* excelMovement = button("Excel");
    auto* tabs = new QTabWidget(this);
    tabs->addTab(
        tab(receipts_, {new QLabel(QStringLiteral("ฟอร์ม")), receiptReports_, printReceipts, excelReceipts}),
        QStringLiteral("การรับเข้า"));
    tabs->addTab(tab(patients_, {new QLabel(QStringLiteral("ฟอร์ม")), patientReports_, printPatients,
                                 excelPatients, showPatients}),
                 QStringLiteral("จ่ายผู้ป่วย"));
    tabs->addTab(tab(issues_, {}), QStringLiteral("การจ่ายออกที่อื่น"));
    tabs->addTab(
        tab(movement_, {new QLabel(QStringLiteral("ฟอร์ม")), movementReports_, printMovement, excelMovement}),
        QStringLiteral("สรุปการเคลื่อนไหว"));
    tabs->addTab(tab(actions_, {}), QStringLiteral("บันทึกการทำงาน"));

    // The reports take their values by position from a list of ten, and slots not set here stay
    // empty. Here slot 0 is the item and slots 1 and 9 are the first and last day of the month;
    // the other two reports use the slots differently.
    connect(printReceipts, &QPushButton::clicked, this, guarded(ui, [this] {
                QStringList values(10);
                values[0] = currentLotItem();
                values[1] = browser_.monthFirst();
                values[9] = browser_.monthLast();
                printHistory(receiptReports_->currentText(), values, false, browser_.receipts());
            }));
    // Here the dates sit in slots 0 and 1 and the code in slot 9. The true flag makes the report
    // read from the local source, unlike the other two.
    connect(printPatients, &QPushButton::clicked, this, guarded(ui, [this] {
                QStringList values(10);
                values[0] = browser_.monthFirst();
                values[1] = browser_.monthLast();
                values[9] = browser_.hisCode();
                printHistory(patientReports_->currentText(), values, true, browser_.patients());
            }));
    connect(printMovement, &QPushButton::clicked, this, guarded(ui, [this] {
                QStringList values(10);
                // The department number is padded with zeros to two digits: 7 becomes "07", 12
                // stays "12" and 123 stays "123".
                values[0] = QStringLiteral("%1").arg(browser_.departmentId(), 2, 10, QLatin1Char('0'));
                values[1] = QString::number(browser_.fiscalYear());
                values[8] = browser_.codeOf(currentMonth());
                values[9] = currentLotItem();
                printHistory(movementReports_->currentText(), values, false, browser_.movement());
            }));
    connect(excelReceipts, &QPushButton::clicked, this,
            guarded(ui, [this] { exportRows(browser_.receipts()); }));
    connect(excelPatients, &QPushButton::clicked, this,
            guarded(ui, [this] { exportRows(browser_.patients()); }));
    connect(excelMovement, &QPushButton::clicked, this,
            guarded(ui, [this] { exportRows(browser_.movement()); }));
    // Loads the history again for the current line of the per-receipt grid, without a change of
    // row.
    connect(showPatients, &QPushButton::clicked, this, guarded(ui, [this] { showHistory(perLot_); }));
    auto* box = new QGroupBox(QStringLiteral("ประวัติ"), this);
    (new QVBoxLayout(box))->addWidget(tabs);
    return box;
}

// Loads nothing itself: the index change emits the signal that runs showMonths(). If the year is
// already selected there is no signal and no reload. A year missing from the list gives index -1,
// which leaves the combo with no choice.
void DwSummaryCheckPointForm::showYear(int fiscalYear)
{
    year_->setCurrentIndex(year_->findData(fiscalYear));
}

// Negative when no row is selected, which callers test before they use it as a row of
// browser_.months().
int DwSummaryCheckPointForm::currentMonth() const
{
    return months_->currentRow();
}

void DwSummaryCheckPointForm::selectMonth(int row)
{
    // Callers may pass a row number from before a reload. After the last of 12 months is deleted,
    // row 11 is clamped to 10, the new last row.
    months_->setCurrentRow(std::clamp(row, 0, browser_.months().rowCount() - 1));
    // Called directly so that the lines are refreshed even when the row number is the same as
    // before.
    showLines();
    // Lets the arrow keys move on through the months. The search box calls showLines() instead of
    // this method, so typing there does not lose the focus.
    months_->view()->setFocus();
}

// Gets the keys that the focused child widget did not use. F10 ends here; others go on to the base
// class.
void DwSummaryCheckPointForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F10) {
        showAll_->show();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Loads the months of the selected year for the department browser_ holds, and ends on the first
// row. Callers that want another row call selectMonth() afterwards.
void DwSummaryCheckPointForm::showMonths()
{
    BusyGuard busy(*links_.ui);
    browser_.showMonths(year_->currentData().toInt());
    months_->reload();
    // A leftover search would filter the new month's lines. Clearing it can itself run showLines()
    // through textChanged, so the month grid is reloaded first and the row read there belongs to
    // the new list.
    search_->clear();
    selectMonth(0);
}

// Shared by the month selection, the search box, the check box and the group list. It reads all
// the filters afresh on each call, so the handlers need not pass what changed.
void DwSummaryCheckPointForm::showLines()
{
    const int row = currentMonth();
    if (row < 0)
        return;
    BusyGuard busy(*links_.ui);
    // The three filters are handed over before browser_.showLines(), so that the lines are loaded
    // with what the controls show now.
    browser_.setSearch(search_->text());
    browser_.setOnlyEmpty(onlyEmpty_->isChecked());
    browser_.setGroup(group_->currentText());
    browser_.showLines(row);
    // Read by position, not by name, so the label depends on the order of the fields in the months
    // record set.
    month_->setText(browser_.months().valueAt(row, 1).toString());
    perItem_->reload();
    perLot_->reload();
}

void DwSummaryCheckPointForm::showHistory(RecordSetGrid* grid)
{
    // Row numbers of the two grids are not interchangeable, so the record set must be the one
    // behind the grid that was passed.
    RecordSet& rows = grid == perItem_ ? browser_.perItem() : browser_.perLot();
    const int row = grid->currentRow();
    // The upper bound matters because browser_ replaces its lines before the grids reload; a grid
    // may for a moment still point at a row beyond the new, shorter set.
    if (row < 0 || row >= rows.rowCount() || currentMonth() < 0)
        return;
    const auto value = [&](const char* field) {
        return rows.valueAt(row, rows.requireField(QString::fromLatin1(field)));
    };
    // The opening and received quantities come from the selected line itself and are passed as
    // whole numbers.
    browser_.showHistory(currentMonth(), value("icode").toString(), value("income").toInt(),
                         value("qty_in").toInt());
    for (RecordSetGrid* g : {receipts_, patients_, issues_, movement_, actions_})
        g->reload();
}

// Item code of the current line in the per-receipt grid, or an empty string when there is no valid
// row. The per-item grid's selection plays no part.
QString DwSummaryCheckPointForm::currentLotItem() const
{
    // perLot() is not callable on a const object; the cast serves only to read from the record
    // set.
    RecordSet& rows = const_cast<DwSummaryCheckPoint&>(browser_).perLot();
    const int row = perLot_->currentRow();
    return row >= 0 && row < rows.rowCount() ? rows.valueAt(row, rows.requireField(u"icode")).toString()
                                             : QString();
}

// Asks browser_ for a request, runs the computation window on it, then reloads the months and
// returns to the same row. An empty icode means the whole month. Errors thrown while the window is
// being constructed pass through to the caller, and the reload is then skipped.
void DwSummaryCheckPointForm::compute(const QString& icode, bool beginStock)
{
    const int row = currentMonth();
    if (row < 0)
        return;
    // Without a request no window opens and the display stays unchanged.
    const std::optional<MonthSummaryRequest> request = browser_.computation(row, icode, beginStock);
    if (!request)
        return;
    {
        // The block destroys the window and the editor it owns before the months are read again.
        DwSummaryCheckPointEditForm form(*links_.dw, *links_.local, *links_.ui,
                                         links_.session->currentLoginName, links_.isAdmin, *request,
                                         browser_.codeOf(row), this);
        form.exec();
    }
    // Runs whatever exec() returned, so the list is read again even if the window was closed
    // early. It selects the first month, hence the selectMonth() after it.
    showMonths();
    selectMonth(row);
}

// Printing takes two steps: stagePrint() prepares the lines for this machine, group and
// department, then the report runs. A false answer ends it before the report.
void DwSummaryCheckPointForm::printLines()
{
    if (!browser_.stagePrint(QSysInfo::machineHostName(), group_->currentText(), department_->currentText()))
        return;
    // The machine name given to the report must be the same one given to stagePrint(), since it
    // ties the report to what was staged. The true flag goes with dw as the first source;
    // printHistory() passes false with the local one.
    reports::ReportPrinting(*links_.dw, *links_.local, *links_.ui, true, this)
        .printWithValues(DwSummaryCheckPoint::kPrintReport,
                         {DwSummaryCheckPoint::kPrintName, QSysInfo::machineHostName()});
}

// Prints a history with the chosen template. It ends without a message when the grid has no rows
// or no template is selected, so an empty history never reaches the report.
void DwSummaryCheckPointForm::printHistory(const QString& report, const QStringList& values, bool local,
                                           const RecordSet& rows)
{
    if (rows.isEmpty() || report.isEmpty())
        return;
    if (local)
        reports::ReportPrinting(*links_.local, *links_.local, *links_.ui, false, this)
            .printWithValues(report, values);
    else
        reports::ReportPrinting(*links_.dw, *links_.local, *links_.ui, true, this)
            .printWithValues(report, values);
}

void DwSummaryCheckPointForm::exportRows(const RecordSet& rows)
{
    const QString file =
        links_.ui->chooseFile(QStringLiteral("Excel"), QStringLiteral("XLS (*.xlsx *.XLS)"), true);
    // An empty name means no file was chosen, so nothing is written.
    if (file.isEmpty())
        return;
    // The columns are derived from the record set, not from the grid, so changing a grid's
    // captions or columns does not change the workbook.
    TableFile::writeWorkbook(file, rows, TableFile::fieldColumns(rows));
}

}  // namespace orvane
