/*
 * Browses the items of a store and, for the current one, shows its stock card, its lots and the
 * facts of its latest purchase. Control runs in one direction: a filter change calls showList,
 * which queries the items and then calls showItem, which loads the details of the current row. The
 * three grids are views over record sets owned by list_, so each query is followed by a reload of
 * its grid. The adjustment, the cost update and the balance repair change data elsewhere and
 * finish by running showList again.
 */
#include "stock/ui/ProductListForm.h"

#include "core/ui/BuddhistDateText.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/LookupCombo.h"
#include "core/ui/RecordSetGrid.h"
#include "core/ui/WindowHost.h"
#include "stock/StockCardMaintenance.h"
#include "stock/ui/StockAdjustForm.h"
#include "stock/ui/UpdateCostHosxPForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Gives an empty string for a null value. The test is needed because a null QVariant of a numeric
// type would convert to "0", which would read as a real quantity.
QString textOf(const QVariant& value)
{
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

}  // namespace

// The links are kept by value, but the data source, session and UI services they point to are not
// owned. They are dereferenced here and in later handlers, so they must be set and must outlive
// the window.
ProductListForm::ProductListForm(StockWindowLinks links, QWidget* parent)
    : QWidget(parent),
      links_(links),
      list_(*links.local),
      store_(new LookupCombo(this)),
      search_(new QLineEdit(this)),
      showEmpty_(new QCheckBox(QStringLiteral("แสดงสินค้าทั้งหมด"), this)),
      bySupplier_(new QCheckBox(QStringLiteral("แสดงเฉพาะผู้จำหน่าย"), this)),
      supplier_(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("สินค้าในคลังใหญ่"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QString count = QStringLiteral(",0");
    const QString money = QStringLiteral(",0.00;-,0.00");
    // The grids are created over record sets that have no query result yet. The showList call
    // further down fills them, once the stores are known.
    items_ = new RecordSetGrid(
        list_.items(),
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("รายการสินค้า"), QStringLiteral("name")).width(40),
         GridColumn::field(QStringLiteral("คงเหลือ"), QStringLiteral("balance")).format(count),
         GridColumn::field(QStringLiteral("ผู้จำหน่าย"), QStringLiteral("supplier_name")).width(24),
         GridColumn::field(QStringLiteral("ราคาทุน HOSxP"), QStringLiteral("cost")).format(money)},
        this);
    // The last two columns are hidden. adjustLot takes the lot to adjust from the
    // ds_stockin_detail_id field of the current card line, so the card's query has to keep
    // delivering that field.
    card_ = new RecordSetGrid(
        list_.card(),
        {GridColumn::rowNumber(), GridColumn::field(QStringLiteral("ประเภท"), QStringLiteral("inv_type")),
         GridColumn::field(QStringLiteral("วันที่"), QStringLiteral("inv_datetime")),
         GridColumn::field(QStringLiteral("ยกมา"), QStringLiteral("income")).format(count),
         GridColumn::field(QStringLiteral("เข้า"), QStringLiteral("qty_in")).format(count),
         GridColumn::field(QStringLiteral("ออก"), QStringLiteral("qty_out")).format(count),
         GridColumn::field(QStringLiteral("คงเหลือ"), QStringLiteral("balance")).format(count),
         GridColumn::field(QStringLiteral("Lot No."), QStringLiteral("lot_no")),
         GridColumn::field(QStringLiteral("ยกมาแยกครั้ง"), QStringLiteral("income_bylot")).format(count),
         GridColumn::field(QStringLiteral("คงเหลือแยกครั้ง"), QStringLiteral("balance_bylot")).format(count),
         GridColumn::field(QStringLiteral("หมดอายุ"), QStringLiteral("expire_date")),
         GridColumn::field(QStringLiteral("ประเภทรับ"), QStringLiteral("in_type")),
         GridColumn::field(QString(), QStringLiteral("warehouse_id")).hidden(),
         GridColumn::field(QString(), QStringLiteral("ds_stockin_detail_id")).hidden()},
        this);
    lots_ = new RecordSetGrid(
        list_.lots(),
        {GridColumn::rowNumber(QStringLiteral("ครั้ง")),
         GridColumn::field(QStringLiteral("LOT"), QStringLiteral("lot_no")),
         GridColumn::field(QStringLiteral("วันที่รับเข้า"), QStringLiteral("ds_stockin_date")),
         GridColumn::field(QStringLiteral("วันหมดอายุ"), QStringLiteral("expire_date")),
         GridColumn::field(QStringLiteral("ยอดคงเหลือ"), QStringLiteral("qty_balance")).format(count),
         GridColumn::field(QStringLiteral("ราคารับเข้า"), QStringLiteral("in_price")).format(money),
         GridColumn::field(QStringLiteral("ประเถทรับ"), QStringLiteral("in_type"))},
        this);
    items_->setObjectName(QStringLiteral("items"));
    card_->setObjectName(QStringLiteral("card"));
    lots_->setObjectName(QStringLiteral("lots"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("รายการสินค้าในคลัง"), this));
    auto* filter = new QGroupBox(QStringLiteral("การแสดงผล"), this);
    auto* row = new QHBoxLayout(filter);
    auto* show = new QPushButton(QStringLiteral("แสดง"), this);
    row->addWidget(new QLabel(QStringLiteral("คลัง"), this));
    row->addWidget(store_, 2);
    row->addWidget(new QLabel(QStringLiteral("ชื่อสินค้า"), this));
    row->addWidget(search_, 2);
    row->addWidget(showEmpty_);
    row->addWidget(bySupplier_);
    row->addWidget(supplier_, 2);
    row->addWidget(show);
    // The supplier choice stays hidden until its box is ticked. While the box is clear, showList
    // leaves the supplier out of the filter, whatever the combo holds.
    supplier_->hide();
    layout->addWidget(filter);

    auto* itemsGroup = new QGroupBox(QStringLiteral("สินค้า"), this);
    (new QVBoxLayout(itemsGroup))->addWidget(items_);
    auto* cardTab = new QWidget(this);
    auto* cardLayout = new QVBoxLayout(cardTab);
    cardLayout->addWidget(card_, 1);
    auto* adjust = new QPushButton(QStringLiteral("ปรับยอดคลังย่อย"), this);
    auto* cardButtons = new QHBoxLayout;
    cardButtons->addWidget(adjust);
    cardButtons->addStretch();
    cardLayout->addLayout(cardButtons);
    auto* tabs = new QTabWidget(this);
    tabs->addTab(cardTab, QStringLiteral("ประวัติการเข้าออก (Stock Card)"));
    tabs->addTab(lots_, QStringLiteral("Lot"));

    auto* facts = new QGroupBox(QStringLiteral("ข้อมูลล่าสุด"), this);
    auto* form = new QFormLayout(facts);
    // Goes through the addresses of the member pointers so that one loop can create all the
    // read-only boxes. They have no value before this point and showItem writes to them, so the
    // loop must run before the first showList.
    for (QLineEdit** e :
         {&lastPrice_, &lastBuy_, &lastFree_, &lastSupplier_, &lastDate_, &longDate_, &days_}) {
        *e = new QLineEdit(this);
        (*e)->setReadOnly(true);
    }
    form->addRow(QStringLiteral("ราคาล่าสุด"), lastPrice_);
    form->addRow(QStringLiteral("จำนวนซื้อล่าสุด"), lastBuy_);
    form->addRow(QStringLiteral("จำนวนแถมล่าสุด"), lastFree_);
    form->addRow(QStringLiteral("ผู้จำหน่ายล่าสุด"), lastSupplier_);
    form->addRow(QStringLiteral("การเคลื่อนไหวหลังสุด"), lastDate_);
    form->addRow(QStringLiteral("การเคลื่อนไหวท้ายสุด"), longDate_);
    auto* dayRow = new QHBoxLayout;
    dayRow->addWidget(days_);
    dayRow->addWidget(new QLabel(QStringLiteral("วัน"), this));
    form->addRow(QStringLiteral("การเคลื่อนไหว"), dayRow);
    auto* cost = new QPushButton(QStringLiteral("Update ราคาทุน HOSxP"), this);
    form->addRow(cost);
    facts->setMinimumWidth(360);

    auto* top = new QSplitter(Qt::Horizontal, this);
    top->addWidget(itemsGroup);
    top->addWidget(facts);
    top->setStretchFactor(0, 3);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(top);
    split->addWidget(tabs);
    layout->addWidget(split, 1);

    auto* buttons = new QHBoxLayout;
    auto* repair = new QPushButton(QStringLiteral("แก้ไขราการติดลบ+คลังย่อยรับของไม่ได้ไม่มี lot "), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addWidget(repair);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // The card's menu offers the same adjustment as the button below it, and both end in
    // adjustLot.
    auto* adjustAction = addGridMenuAction(card_, QStringLiteral("ปรับยอดคลังย่อย"));
    resize(1300, 800);

    // The order matters: the stores are read, the combo is filled and the first store is selected,
    // and only then can showList find a key to filter by. With no stores the key converts to 0
    // instead.
    list_.readStores();
    store_->setItems(list_.stores(), QStringLiteral("warehouse_id"), QStringLiteral("warehouse_name"));
    if (store_->count() > 0)
        store_->setCurrentIndex(0);
    supplier_->addItems(list_.supplierNames());
    // The first load is called directly, before any signal is connected. Filling the two combos
    // above therefore causes no queries of its own, and the window starts with a single load.
    showList();

    UiServices& ui = *links_.ui;
    // One handler serves the show button and the filters. Typing in the search box is among them,
    // so each change of the text runs the queries for the list and for the details of the current
    // item.
    auto reload = guarded(ui, [this] { showList(); });
    connect(show, &QPushButton::clicked, this, reload);
    connect(store_, &LookupCombo::keyChanged, this, reload);
    connect(search_, &QLineEdit::textChanged, this, reload);
    connect(showEmpty_, &QCheckBox::toggled, this, reload);
    connect(supplier_, &QComboBox::currentTextChanged, this, reload);
    // Ticking the box reveals the combo and filters at once by the supplier already selected in
    // it. Clearing it hides the combo and lists the items of all suppliers again.
    connect(bySupplier_, &QCheckBox::toggled, this, guarded(ui, [this](bool on) {
                supplier_->setVisible(on);
                showList();
            }));
    connect(items_, &RecordSetGrid::currentRowChanged, this, guarded(ui, [this] { showItem(); }));
    connect(adjust, &QPushButton::clicked, this, guarded(ui, [this] { adjustLot(); }));
    connect(adjustAction, &QAction::triggered, this, guarded(ui, [this] { adjustLot(); }));
    // The list is read again however the cost dialog was closed, so the cost column shows what is
    // stored now.
    connect(cost, &QPushButton::clicked, this, guarded(ui, [this] {
                UpdateCostHosxPForm form(*links_.local, *links_.ui, this);
                form.exec();
                showList();
            }));
    // The repair works on the main stock card book and is given neither the selected store nor the
    // item, so the filters on screen do not narrow it.
    connect(repair, &QPushButton::clicked, this, guarded(ui, [this] {
                StockCardMaintenance(*links_.local, CardBook::mainStock()).repairLotBalances();
                showList();
            }));
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
}

// Builds a fresh filter from the widgets on each call, so nothing is carried over from the
// previous query. The supplier is set only when its box is ticked and otherwise keeps the filter's
// default. The details are refreshed explicitly at the end, because after a reload the same row
// number can belong to another item.
void ProductListForm::showList()
{
    ProductList::Filter filter;
    filter.store = store_->currentKey().toLongLong();
    filter.search = search_->text();
    filter.showEmpty = showEmpty_->isChecked();
    if (bySupplier_->isChecked())
        filter.supplier = supplier_->currentText();
    list_.show(filter);
    items_->reload();
    showItem();
}

// Loads the details of the current item. With no current row, or a row number past the end of the
// list, the code becomes an empty string, and the rest of the method treats that as "no item".
void ProductListForm::showItem()
{
    const RecordSet& items = list_.items();
    const int row = items_->currentRow();
    const QString icode = row < 0 || row >= items.rowCount()
                              ? QString()
                              : items.valueAt(row, items.fieldIndex(u"icode")).toString();
    // Called for an empty code too, so that the card and the lots are renewed along with the
    // selection. It has to come before the two reloads, which draw what it loaded.
    list_.selectItem(icode, store_->currentKey().toLongLong());
    card_->reload();
    lots_->reload();
    // Without an item there are no facts to ask for. Clearing the boxes keeps the previous item's
    // figures from staying on screen.
    if (icode.isEmpty()) {
        for (QLineEdit* e : {lastPrice_, lastBuy_, lastFree_, lastSupplier_, lastDate_, longDate_, days_})
            e->clear();
        return;
    }
    const ProductList::Facts f = list_.facts(icode);
    // A missing price stays blank instead of appearing as 0.00. A price of 12.5 is shown as
    // "12.50".
    lastPrice_->setText(f.lastPrice.isNull() || !f.lastPrice.isValid()
                            ? QString()
                            : QString::number(f.lastPrice.toDouble(), 'f', 2));
    lastBuy_->setText(textOf(f.lastBuy));
    lastFree_->setText(textOf(f.lastFree));
    lastSupplier_->setText(textOf(f.lastSupplier));
    lastDate_->setText(BuddhistDateText::fromDateTime(f.lastDate));
    longDate_->setText(BuddhistDateText::fromDateTime(f.longDate));
    days_->setText(QString::number(f.dayDifference));
}

// Opens the adjustment for the lot of the current card line, then refreshes the window and returns
// to the same place in the item list.
void ProductListForm::adjustLot()
{
    // A key of zero or less means there is no lot to adjust, for instance when the card line
    // carries none, and the call ends without a message.
    const qint64 lot = currentKey(card_, list_.card(), u"ds_stockin_detail_id");
    if (lot <= 0)
        return;
    // Remembered before the dialog opens, because showList reloads the grid. The place is kept by
    // position and not by item code: row 4 is restored while at least 5 rows remain, and with 4
    // rows the selection is left as the reload set it. showItem is not called again here, so the
    // details of the restored row rely on the currentRowChanged connection.
    const int keep = items_->currentRow();
    StockAdjustForm form(*links_.local, *links_.session, *links_.ui, lot, this);
    form.exec();
    showList();
    if (keep >= 0 && keep < list_.items().rowCount())
        items_->setCurrentRow(keep);
    items_->view()->setFocus();
}

}  // namespace orvane
