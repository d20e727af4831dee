/*
 * Lists the local sub-stock's items with their figures for one month and, below, the stock card of
 * the selected item. The month boxes set the month in list_, showList() fetches the items matching
 * the search text, and showCard() loads the card and recomputes the selected item. Both grids
 * display record sets owned by list_, so a reload() must follow each change to them. Choosing
 * another month redraws neither grid; its figures come with the next showList() or recalculation.
 * Lot adjustment and the dispensing view open as modal dialogs on the current row.
 */
#include "substock/ui/ProductSubListForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/RecordSetGrid.h"
#include "core/ui/WindowHost.h"
#include "core/util/BusyGuard.h"
#include "core/util/ThaiCalendar.h"
#include "substock/LocalSubStock.h"
#include "substock/ui/OutStockHOSxPForm.h"
#include "substock/ui/SubStockAdjustForm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Thousands separators and no decimals; the part after the semicolon is for negative figures, so
// -1500 reads -1,500.
const QString kQty = QStringLiteral(",0;-,0");

// The caption is decoded as UTF-8 because it holds Thai text, which Latin-1 would garble; field
// names are plain ASCII, so Latin-1 is enough for them.
GridColumn qty(const char* caption, const char* field)
{
    return GridColumn::field(QString::fromUtf8(caption), QString::fromLatin1(field)).format(kQty);
}

}  // namespace

// Sets the month but does not call showList(); the opener or the user's first search does that.
// links.local and links.ui are dereferenced and must not be null.
ProductSubListForm::ProductSubListForm(SubStockLinks links, QWidget* parent)
    : QWidget(parent),
      links_(links),
      list_(*links.local, *links.ui),
      search_(new QLineEdit(this)),
      month_(new QComboBox(this)),
      year_(new QComboBox(this)),
      from_(new QLineEdit(this)),
      to_(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("สินค้าในคลังย่อย"));
    setAttribute(Qt::WA_DeleteOnClose);
    items_ =
        new RecordSetGrid(list_.items(),
                          {GridColumn::rowNumber(),
                           GridColumn::field(QStringLiteral("รายการสินค้า"), QStringLiteral("name")).width(40),
                           qty("ยอดยกมา", "income"), qty("รับเข้า", "qty_in"), qty("จ่าย HOSxP", "qty_hosxp"),
                           qty("ยอดคงเหลือ", "qty_total"),
                           GridColumn::field(QStringLiteral("first_date"), QStringLiteral("first_date"))},
                          this);
    card_ = new RecordSetGrid(
        list_.card(),
        {GridColumn::rowNumber(), GridColumn::field(QStringLiteral("ประเภท"), QStringLiteral("inv_type")),
         GridColumn::field(QStringLiteral("วันที่"), QStringLiteral("inv_datetime")), qty("ยกมา", "income"),
         qty("เข้า", "qty_in"), qty("ออก", "qty_out"), qty("คงเหลือ", "balance"),
         GridColumn::field(QStringLiteral("Lot No."), QStringLiteral("lot_no")),
         qty("ยกมาแยกครั้ง", "income_bylot"), qty("คงเหลือแยกครั้ง", "balance_bylot"),
         GridColumn::field(QStringLiteral("หมดอายุ"), QStringLiteral("expire_date")),
         GridColumn::field(QStringLiteral("department_id"), QStringLiteral("department_id")),
         GridColumn::field(QStringLiteral("ds_stockin_detail_id"), QStringLiteral("ds_stockin_detail_id"))},
        this);
    items_->setObjectName(QStringLiteral("items"));
    card_->setObjectName(QStringLiteral("card"));
    // The month number is stored as item data and the index is one less: March has index 2 and
    // data 3. chooseMonth() reads the data, while the preselection below sets the index.
    for (int m = 1; m <= 12; ++m)
        month_->addItem(monthText(m), m);
    for (int y : list_.years())
        year_->addItem(QString::number(y), y);
    // The current year may be missing from years(), so it is appended when needed. This way
    // findData() below always finds an entry and a year is selected; for 2026 that is the Buddhist
    // year 2569.
    const QDate today = QDate::currentDate();
    if (year_->findData(buddhistYear(today.year())) < 0)
        year_->addItem(QString::number(buddhistYear(today.year())), buddhistYear(today.year()));
    year_->setCurrentIndex(year_->findData(buddhistYear(today.year())));
    month_->setCurrentIndex(today.month() - 1);
    // The range fields only display what chooseMonth() computes. Their width is measured from a
    // sample timestamp in the same format plus 16 pixels, so the full text fits in the font in
    // use.
    for (QLineEdit* range : {from_, to_}) {
        range->setReadOnly(true);
        range->setMinimumWidth(range->fontMetrics().horizontalAdvance(QStringLiteral("2026-12-01 00:00:00")) +
                               16);
    }
    // The combo boxes are not connected yet, so setting their indexes above called nothing.
    // Without this call list_ would not be given the selected month and the range fields would
    // stay empty.
    chooseMonth();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("รายการสินค้าในคลังย่อย"), this));
    auto* options = new QGroupBox(QStringLiteral("การแสดงผล"), this);
    auto* row = new QHBoxLayout(options);
    auto* show = new QPushButton(QStringLiteral("แสดง"), this);
    auto* computeAll = new QPushButton(QStringLiteral("คำนวน StockCard ทั้งหมด"), this);
    auto* starting = new QPushButton(QStringLiteral("กำหนดยอดตั้งต้น"), this);
    row->addWidget(new QLabel(QStringLiteral("ชื่อสินค้า"), this));
    row->addWidget(search_, 1);
    row->addWidget(show);
    row->addWidget(computeAll);
    row->addWidget(new QLabel(QStringLiteral("เดือน"), this));
    row->addWidget(month_);
    row->addWidget(new QLabel(QStringLiteral("สรุปยอด ณ ปี"), this));
    row->addWidget(year_);
    row->addWidget(from_);
    row->addWidget(to_);
    row->addWidget(starting);
    layout->addWidget(options);

    auto* itemGroup = new QGroupBox(QStringLiteral("สินค้า"), this);
    auto* itemLayout = new QVBoxLayout(itemGroup);
    itemLayout->addWidget(items_, 1);
    auto* itemButtons = new QHBoxLayout;
    auto* compute = new QPushButton(QStringLiteral("คำนวน StockCard"), this);
    auto* allocation = new QPushButton(QStringLiteral("..."), this);
    allocation->setToolTip(QStringLiteral("รายการจ่าย HOSxP"));
    itemButtons->addWidget(compute);
    itemButtons->addStretch();
    itemButtons->addWidget(new QLabel(QStringLiteral("จ่าย HOSxP"), this));
    itemButtons->addWidget(allocation);
    itemLayout->addLayout(itemButtons);

    auto* cardGroup = new QGroupBox(QStringLiteral("ประวัติการเข้าคลังย่อย"), this);
    auto* cardLayout = new QVBoxLayout(cardGroup);
    cardLayout->addWidget(card_, 1);
    auto* cardButtons = new QHBoxLayout;
    auto* adjustButton = new QPushButton(QStringLiteral("ปรับยอดคลังย่อย"), this);
    auto* showCardButton = new QPushButton(QStringLiteral("แสดง Stock  Card"), this);
    cardButtons->addWidget(adjustButton);
    cardButtons->addWidget(showCardButton);
    cardButtons->addStretch();
    cardLayout->addLayout(cardButtons);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(itemGroup);
    split->addWidget(cardGroup);
    layout->addWidget(split, 1);
    auto* buttons = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("พิมพ์"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(1200, 760);

    UiServices& ui = *links_.ui;
    // Runs at each change of the text, so every keystroke fetches the list, loads the card and
    // recomputes the selected item.
    connect(search_, &QLineEdit::textChanged, this, guarded(ui, [this] { showList(); }));
    connect(show, &QPushButton::clicked, this, guarded(ui, [this] { showList(); }));
    connect(month_, &QComboBox::currentIndexChanged, this, [this] { chooseMonth(); });
    connect(year_, &QComboBox::currentIndexChanged, this, [this] { chooseMonth(); });
    // showCard() itself reloads this grid, which is why it blocks the grid's signals while doing
    // so.
    connect(items_, &RecordSetGrid::currentRowChanged, this, guarded(ui, [this] { showCard(); }));
    // recompute() is given a row number, not an icode, so the grid rows must stay in the order of
    // list_.items().
    addMenuItem(items_, QStringLiteral("ตรวจสอบยอดคงเหลือ"), ui, [this] {
        list_.recompute(items_->currentRow());
        items_->reload();
    });
    connect(compute, &QPushButton::clicked, this, guarded(ui, [this] {
                list_.recompute(items_->currentRow());
                items_->reload();
            }));
    connect(computeAll, &QPushButton::clicked, this, guarded(ui, [this] {
                // Lives to the end of the handler, so it covers the reload as well and is released
                // even when recomputeAll() throws.
                BusyGuard busy(*links_.ui);
                list_.recomputeAll();
                items_->reload();
            }));
    connect(allocation, &QPushButton::clicked, this, guarded(ui, [this] { showAllocation(); }));
    connect(adjustButton, &QPushButton::clicked, this, guarded(ui, [this] { adjustLot(); }));
    addMenuItem(card_, QStringLiteral("ปรับยอดรายการนี้"), ui, [this] { adjustLot(); });
    connect(showCardButton, &QPushButton::clicked, this, guarded(ui, [this] { showCard(); }));
    connect(print, &QPushButton::clicked, this, guarded(ui, [this] {
                // Staging comes first because its return value is the report's parameter.
                const QString value = list_.stagePrint();
                items_->reload();
                printLocal(links_, ProductSubList::kPrintReport, {value}, this);
            }));
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
}

// Takes both numbers from the item data, the year being a Buddhist one. The window shown is built
// from the same pair that list_ receives, so the two range fields match the month in use.
void ProductSubListForm::chooseMonth()
{
    const int year = year_->currentData().toInt();
    const int month = month_->currentData().toInt();
    list_.setMonth(year, month);
    const MonthWindow w = MonthWindow::ofBuddhist(year, month);
    const QString form = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    from_->setText(w.begin.toString(form));
    to_->setText(w.end.toString(form));
}

// Column 0 of the items holds the icode. The result is empty when no row is selected or when the
// record set has become shorter than the grid's row number, for example row 7 after a search that
// leaves 3 items.
QString ProductSubListForm::currentIcode() const
{
    const int row = items_->currentRow();
    const RecordSet& items = list_.items();
    return row < 0 || row >= items.rowCount() ? QString() : items.valueAt(row, 0).toString();
}

// The order matters: the grid must be reloaded before showCard() asks for the current row, or the
// row would still be that of the old list. The explicit showCard() also covers a search after
// which the row number stays the same but another item stands on it.
void ProductSubListForm::showList()
{
    list_.show(search_->text());
    items_->reload();
    showCard();
}

// With no item selected the empty icode still goes to list_ and the card grid is reloaded, but the
// recalculation is skipped. Otherwise the item's month figures are recomputed each time its card
// is shown.
void ProductSubListForm::showCard()
{
    const QString icode = currentIcode();
    list_.showCard(icode);
    card_->reload();
    if (!icode.isEmpty()) {
        // The grid shows the figures again on the same row; that is no new
        // choice of item.
        const QSignalBlocker quiet(items_);
        // If the reload's currentRowChanged got through, it would call showCard() again from
        // inside itself. The blocker ends with this block, so later row changes are handled as
        // usual.
        list_.recompute(items_->currentRow());
        items_->reload();
    }
}

// Works on the selected line of the card, not on the item list, and returns quietly when no line
// is selected.
void ProductSubListForm::adjustLot()
{
    const int row = card_->currentRow();
    const RecordSet& card = list_.card();
    if (row < 0 || row >= card.rowCount())
        return;
    // Looked up by field name, because the position of a grid column says nothing about the record
    // set's column order.
    const qint64 lotId = card.valueAt(row, card.requireField(u"ds_stockin_detail_id")).toLongLong();
    // A line without a lot reads as 0, since a null value converts to 0, and there is nothing to
    // adjust for it.
    if (lotId <= 0)
        return;
    SubStockAdjustForm adjust(links_, lotId, localsubstock::kDepartmentId, this);
    adjust.exec();
    // The result of exec() is ignored, so list and card are fetched again even after a cancelled
    // adjustment.
    showList();
    items_->setFocus();
}

// Year and month come from list_, which chooseMonth() keeps in step with the combo boxes. The list
// is not fetched again when the dialog closes.
void ProductSubListForm::showAllocation()
{
    const QString icode = currentIcode();
    if (icode.isEmpty())
        return;
    OutStockHOSxPForm view(*links_.local, *links_.ui, icode, list_.year(), list_.month(),
                           localsubstock::kDepartmentId, this);
    view.exec();
}

}  // namespace orvane
