/*
 * Builds the dialog for an issue of goods from a store over a StockOutEditor. Lines are not typed
 * into the grid: pickLot() brings a lot into the editor's entry, the user sets the quantity, and
 * putEntry() turns the entry into a line. That entry is the shared state between the fields and
 * the editor, and showEntry() redraws the fields whenever a pick, a selected line or a change of
 * store may have altered it. The store has to be known before a lot is picked, since the picker is
 * opened for the editor's store id.
 */
#include "stock/ui/StockOutEditForm.h"

#include "core/ui/BuddhistDateEdit.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/LookupCombo.h"
#include "core/ui/RecordSetGrid.h"
#include "stock/ui/SelectProductInStockForm.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvane {

StockOutEditForm::StockOutEditForm(DataSource& source, const SessionState& session, UiServices& ui,
                                   qint64 issueId, QWidget* parent)
    : EditorDialog(ui, parent),
      source_(source),
      ui_(ui),
      editor_(source, session, ui),
      date_(new BuddhistDateEdit(this, BuddhistDateEdit::Mode::DateTime)),
      store_(new LookupCombo(this)),
      department_(new LookupCombo(this)),
      storeId_(new QLineEdit(this)),
      departmentId_(new QLineEdit(this)),
      item_(new QLineEdit(this)),
      lot_(new QLineEdit(this)),
      qty_(new QSpinBox(this)),
      balance_(new QLabel(this)),
      price_(new QLineEdit(this)),
      lotId_(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("รายการจ่าย"));
    // Opened before anything is read from the editor: the header fields below and isNew() depend
    // on which issue this is.
    editor_.open(issueId);
    grid_ =
        new RecordSetGrid(editor_.lines(),
                          {GridColumn::field(QStringLiteral("ลำดับ"), QStringLiteral("ds_stockin_detail_id")),
                           GridColumn::field(QStringLiteral("รายการ"), QStringLiteral("name")).width(44),
                           GridColumn::field(QStringLiteral("จำนวนจ่ายออก"), QStringLiteral("qty_out"))
                               .format(QStringLiteral(",0")),
                           GridColumn::field(QStringLiteral("Lot No."), QStringLiteral("lot_no"))},
                          this);

    RecordSet& header = editor_.header();
    // Not kept as a member, because the number is read-only and showHeader() does not refresh it.
    // The date is likewise filled only once, here, before its signal is connected.
    auto* docNo = new QLineEdit(header.value(u"ds_doc_no").toString(), this);
    docNo->setReadOnly(true);
    date_->setDateTime(header.value(u"ds_stockout_date").toDateTime());
    store_->setItems(editor_.stores(), QStringLiteral("warehouse_id"), QStringLiteral("warehouse_name"));
    department_->setItems(editor_.departments(), QStringLiteral("department_id"),
                          QStringLiteral("department_name"));
    showHeader();
    // These fields only display what the editor holds. They change through the two look-ups, the
    // lot picker and the selection of a line.
    for (QLineEdit* e : {storeId_, departmentId_, item_, lot_, price_, lotId_})
        e->setReadOnly(true);
    storeId_->setMaximumWidth(70);
    departmentId_->setMaximumWidth(70);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("รายการจ่าย"), this));
    auto* headGroup = new QGroupBox(QStringLiteral("รายการจ่ายออก"), this);
    auto* head = new QGridLayout(headGroup);
    head->addWidget(new QLabel(QStringLiteral("เลขที่เอกสารอ้างอิง"), this), 0, 0);
    head->addWidget(docNo, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("วันที่จ่ายออก"), this), 0, 2);
    head->addWidget(date_, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("จ่ายจากคลัง"), this), 1, 0);
    head->addWidget(store_, 1, 1);
    head->addWidget(storeId_, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("จ่ายไปยังคลัง"), this), 2, 0);
    head->addWidget(department_, 2, 1);
    head->addWidget(departmentId_, 2, 2);
    head->setColumnStretch(1, 1);
    // Reaches the date and both look-ups although they were created with the dialog as parent:
    // adding them to the layout of headGroup made them its children, and a disabled group box
    // disables its children.
    headGroup->setEnabled(editor_.isNew());
    layout->addWidget(headGroup);

    auto* pickGroup = new QGroupBox(QStringLiteral("เลือกสินค้าจากคลัง"), this);
    auto* pickLayout = new QVBoxLayout(pickGroup);
    pickLayout->addWidget(grid_, 1);
    auto* entry = new QGridLayout;
    auto* pick = new QPushButton(QStringLiteral("เลือกสินค้า"), this);
    auto* ok = new QPushButton(QStringLiteral("ตกลง"), this);
    entry->addWidget(pick, 0, 0);
    entry->addWidget(new QLabel(QStringLiteral("สินค้า"), this), 0, 1);
    entry->addWidget(item_, 0, 2, 1, 5);
    entry->addWidget(new QLabel(QStringLiteral("Lot No."), this), 1, 1);
    entry->addWidget(lot_, 1, 2);
    entry->addWidget(new QLabel(QStringLiteral("จำนวน"), this), 1, 3);
    entry->addWidget(qty_, 1, 4);
    entry->addWidget(balance_, 1, 5);
    entry->addWidget(new QLabel(QStringLiteral("ราคาครั้งที่แล้ว"), this), 2, 1);
    entry->addWidget(price_, 2, 2);
    entry->addWidget(new QLabel(QStringLiteral("stockin_detail_id"), this), 2, 3);
    entry->addWidget(lotId_, 2, 4);
    entry->addWidget(ok, 2, 6);
    entry->setColumnStretch(2, 1);
    pickLayout->addLayout(entry);
    layout->addWidget(pickGroup, 1);

    auto* buttons = new QHBoxLayout;
    auto* remove = new QPushButton(QStringLiteral("ลบรายการ"), this);
    auto* save = new QPushButton(QStringLiteral("บันทึกรายการ"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(1100, 720);
    showEntry();

    connect(date_, &BuddhistDateEdit::dateTimeChanged, this,
            [this](const QDateTime& when) { editor_.setDate(when); });
    // The editor is given the displayed name, not the key, and resolves the id itself. Grid and
    // entry are redrawn as well, because lines and a picked lot belong to the store chosen.
    connect(store_, &LookupCombo::keyChanged, this, guarded(ui, [this] {
                editor_.chooseStore(store_->currentText());
                storeId_->setText(QString::number(editor_.storeId()));
                grid_->reload();
                showEntry();
            }));
    connect(department_, &LookupCombo::keyChanged, this, guarded(ui, [this] {
                editor_.chooseDepartment(department_->currentText());
                departmentId_->setText(QString::number(editor_.departmentId()));
            }));
    // Written to the entry at every change, so putEntry() finds the current quantity there and
    // needs no argument.
    connect(qty_, &QSpinBox::valueChanged, this, [this](int v) { editor_.entry().qty = v; });
    connect(pick, &QPushButton::clicked, this, guarded(ui, [this] { pickLot(); }));
    connect(ok, &QPushButton::clicked, this, guarded(ui, [this] { putEntry(); }));
    connect(grid_, &RecordSetGrid::currentRowChanged, this, [this](int row) {
        editor_.selectLine(row);
        showEntry();
    });
    // remove() works on the record set's current record, which is why it is first moved to the
    // grid's row. A grid row below 0 means nothing is selected.
    connect(remove, &QPushButton::clicked, this, [this] {
        if (editor_.lines().isEmpty() || grid_->currentRow() < 0)
            return;
        editor_.lines().moveTo(grid_->currentRow());
        editor_.lines().remove();
        grid_->reload();
    });
    connect(save, &QPushButton::clicked, this, guarded(ui, [this] {
                if (editor_.save())
                    accept();
            }));
    connect(close, &QPushButton::clicked, this, &EditorDialog::reject);
}

StockOutEditForm::~StockOutEditForm()
{
    // The date field is a child widget and is deleted by the QWidget base, after editor_ is
    // already gone. Without the disconnect, a late dateTimeChanged would call setDate() on the
    // destroyed editor.
    disconnect(date_, nullptr, this, nullptr);
}

// Both look-ups are blocked because selecting a key would otherwise run chooseStore() or
// chooseDepartment() as if the user had made the choice. The id fields are therefore filled here
// by hand.
void StockOutEditForm::showHeader()
{
    const RecordSet& header = editor_.header();
    const QSignalBlocker blockStore(store_);
    const QSignalBlocker blockDepartment(department_);
    store_->setCurrentKey(header.value(u"warehouse_id"));
    department_->setCurrentKey(header.value(u"stock_department_id"));
    storeId_->setText(QString::number(editor_.storeId()));
    departmentId_->setText(QString::number(editor_.departmentId()));
}

void StockOutEditForm::showEntry()
{
    const StockOutEditor::Entry& e = editor_.entry();
    item_->setText(e.name);
    lot_->setText(e.lotNo);
    // e refers to the same entry the valueChanged handler writes to. Unblocked, with 8 still in
    // the box and a new entry of quantity 3 and maximum 5, setRange() would clamp 8 to 5, the
    // handler would store 5 in the entry, and setValue() would show 5 instead of 3.
    const QSignalBlocker block(qty_);
    // The upper bound is never below the entry's own quantity, or setValue() would cut it: with
    // maxQty 5 and qty 8 the range is 0 to 8 and 8 is shown. An entry with both at 0 allows only
    // 0.
    qty_->setRange(0, std::max(e.maxQty, e.qty));
    qty_->setValue(e.qty);
    balance_->setText(e.balanceLabel);
    price_->setText(e.price.isNull() ? QString() : QString::number(e.price.toDouble(), 'f', 2));
    lotId_->setText(e.lotId > 0 ? QString::number(e.lotId) : QString());
}

// canPick() decides whether the picker opens at all. The result of exec() is not used: the rows
// the picker holds afterwards tell takeLot() what was chosen, and they are read while the picker
// still exists.
void StockOutEditForm::pickLot()
{
    if (!editor_.canPick())
        return;
    SelectProductInStockForm picker(source_, ui_, editor_.storeId(), this);
    picker.exec();
    editor_.takeLot(picker.rows());
    showEntry();
}

// The grid is reloaded only when the editor accepted the entry; after a refusal the fields keep
// what was entered, ready to be corrected.
void StockOutEditForm::putEntry()
{
    if (editor_.putEntry())
        grid_->reload();
}

}  // namespace orvane
