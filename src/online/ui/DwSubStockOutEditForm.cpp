/*
 * Edits a new issue from a sub-stock: header fields on top, an entry panel for one lot at a time,
 * and the lines collected so far. The editor holds the state and the widgets mirror it. pickLot()
 * fills the editor's entry, showEntry() displays it, the quantity box writes back into it, and
 * putEntry() offers it to the lines. Selecting a line in the grid loads it into the same entry
 * panel. The dialog closes as accepted only when the editor's save() returns true.
 */
#include "online/ui/DwSubStockOutEditForm.h"

#include "core/ui/BuddhistDateEdit.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/LookupCombo.h"
#include "core/ui/RecordSetGrid.h"
#include "online/ui/DwSelectProductInSubStockForm.h"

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

DwSubStockOutEditForm::DwSubStockOutEditForm(DataSource& dw, const SessionState& session, UiServices& ui,
                                             qint64 departmentId, QWidget* parent)
    : EditorDialog(ui, parent),
      dw_(dw),
      ui_(ui),
      editor_(dw, session, ui),
      date_(new BuddhistDateEdit(this, BuddhistDateEdit::Mode::DateTime)),
      receiver_(new LookupCombo(this)),
      to_(new QLineEdit(this)),
      storeLabel_(new QLabel(QStringLiteral("คลังใหญ่"), this)),
      store_(new LookupCombo(this)),
      item_(new QLineEdit(this)),
      lot_(new QLineEdit(this)),
      qty_(new QSpinBox(this)),
      balance_(new QLabel(this)),
      price_(new QLineEdit(this)),
      receiptLine_(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("รายการจ่าย"));
    // The editor must be opened first: the grid, the header values and the two lookup lists below
    // are read from it.
    editor_.open(departmentId);
    grid_ = new RecordSetGrid(editor_.lines(),
                              {GridColumn::rowNumber(),
                               GridColumn::field(QStringLiteral("รายการ"), QStringLiteral("name")).width(40),
                               GridColumn::field(QStringLiteral("จำนวนจ่ายออก"), QStringLiteral("qty_out"))
                                   .format(QStringLiteral(",0")),
                               GridColumn::field(QStringLiteral("Lot No."), QStringLiteral("lot_no")),
                               GridColumn::field(QStringLiteral("ราคาต่อหน่วย"), QStringLiteral("out_price"))
                                   .format(QStringLiteral(",0.00;-,0.00")),
                               GridColumn::field(QString(), QStringLiteral("ds_substockin_detail_id"))},
                              this);

    RecordSet& header = editor_.header();
    auto* docNo = new QLineEdit(header.value(u"ds_doc_no").toString(), this);
    docNo->setReadOnly(true);
    date_->setDateTime(header.value(u"ds_substockout_date").toDateTime());
    receiver_->setItems(editor_.receivers(), QStringLiteral("ds_paysubto_code"), QStringLiteral("name"));
    // Both lookups start with nothing chosen. Their signals are connected later, so these calls do
    // not reach the editor.
    receiver_->setCurrentIndex(-1);
    store_->setItems(editor_.warehouses(), QStringLiteral("warehouse_id"), QStringLiteral("warehouse_name"));
    store_->setCurrentIndex(-1);
    // The warehouse row stays hidden until chooseReceiver() finds that the chosen receiver needs
    // it.
    storeLabel_->hide();
    store_->hide();
    for (QLineEdit* e : {item_, lot_, price_, receiptLine_})
        e->setReadOnly(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("รายการจ่าย"), this));
    auto* headGroup = new QGroupBox(QStringLiteral("รายการจ่ายออก"), this);
    auto* head = new QFormLayout(headGroup);
    head->addRow(QStringLiteral("จ่ายจากคลังย่อย"), new QLabel(editor_.departmentName(), this));
    head->addRow(QStringLiteral("เลขที่เอกสารอ้างอิง"), docNo);
    head->addRow(QStringLiteral("วันที่จ่ายออก"), date_);
    head->addRow(QStringLiteral("จ่ายไปยัง"), receiver_);
    head->addRow(QStringLiteral("รายละเอียด"), to_);
    head->addRow(storeLabel_, store_);
    layout->addWidget(headGroup);

    auto* pickGroup = new QGroupBox(QStringLiteral("เลือกสินค้าจากคลัง"), this);
    auto* pickLayout = new QVBoxLayout(pickGroup);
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
    entry->addWidget(new QLabel(QStringLiteral("ราคาต่อหน่วย"), this), 2, 1);
    entry->addWidget(price_, 2, 2);
    entry->addWidget(receiptLine_, 2, 4);
    entry->addWidget(ok, 2, 6);
    pickLayout->addLayout(entry);
    pickLayout->addWidget(grid_, 1);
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
    resize(1000, 700);
    // Nothing can be entered before a lot is loaded; showEntry() widens the range.
    qty_->setRange(0, 0);

    // Writes one header field straight away. The record is put into edit mode only from Browse, so
    // one that is already being edited or inserted is left in that state, and post() completes the
    // change. The lambda captures only this, which is why copies of it can live in the connections
    // below.
    auto setHeader = [this](QStringView field, const QVariant& value) {
        RecordSet& h = editor_.header();
        if (h.state() == RecordSet::State::Browse)
            h.edit();
        h.setValue(field, value);
        h.post();
    };
    connect(date_, &BuddhistDateEdit::dateTimeChanged, this,
            [setHeader](const QDateTime& when) { setHeader(u"ds_substockout_date", when); });
    // textEdited fires for typing only, not for a text set by code.
    connect(to_, &QLineEdit::textEdited, this, [setHeader](const QString& text) { setHeader(u"to", text); });
    connect(receiver_, &LookupCombo::keyChanged, this, guarded(ui, [this] { chooseReceiver(); }));
    connect(store_, &LookupCombo::keyChanged, this,
            guarded(ui, [this] { editor_.chooseWarehouse(store_->currentText()); }));
    // The entry follows the box directly, so putEntry() needs no argument. showEntry() has to
    // block this signal while it fills the box.
    connect(qty_, &QSpinBox::valueChanged, this, [this](int v) { editor_.entry().qty = v; });
    connect(pick, &QPushButton::clicked, this, guarded(ui, [this] { pickLot(); }));
    connect(ok, &QPushButton::clicked, this, guarded(ui, [this] { putEntry(); }));
    // The editor loads the selected line into its entry first; showEntry() then displays that
    // entry.
    connect(grid_, &RecordSetGrid::currentRowChanged, this, [this](int row) {
        editor_.selectLine(row);
        showEntry();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (editor_.lines().isEmpty())
            return;
        // The record set has a current row of its own, so it is moved to the grid's row before
        // remove() acts on it.
        editor_.lines().moveTo(grid_->currentRow());
        editor_.lines().remove();
        grid_->reload();
    });
    connect(save, &QPushButton::clicked, this, guarded(ui, [this] {
                // If save() returns false the dialog stays open with its contents.
                if (editor_.save())
                    accept();
            }));
    connect(close, &QPushButton::clicked, this, &EditorDialog::reject);
}

// The editor looks the receiver up by its displayed text and answers whether this is a return.
// Label and box are switched together, so the warehouse row disappears again when another receiver
// is chosen.
void DwSubStockOutEditForm::chooseReceiver()
{
    const bool returning = editor_.chooseReceiver(receiver_->currentText());
    storeLabel_->setVisible(returning);
    store_->setVisible(returning);
}

void DwSubStockOutEditForm::showEntry()
{
    const DwSubStockOutEditor::Entry& e = editor_.entry();
    item_->setText(e.name);
    lot_->setText(e.lotNo);
    // e refers to the live entry, and the valueChanged handler writes into it. If the box holds 10
    // and the new entry has maxQty 4 and qty 2, setRange() would cut the box to 4, the signal
    // would store 4 in e.qty, and setValue() below would show 4 instead of 2.
    const QSignalBlocker block(qty_);
    // The upper limit is never below the entry's own quantity. With maxQty 5 and qty 12 the range
    // is 0 to 12; a limit of 5 would make setValue() show 5 for an entry that still holds 12.
    qty_->setRange(0, std::max(e.maxQty, e.qty));
    qty_->setValue(e.qty);
    balance_->setText(e.balanceLabel);
    price_->setText(QString::number(e.price.toDouble(), 'f', 2));
    // An entry without a lot has no positive id and leaves the field blank rather than showing 0.
    receiptLine_->setText(e.lotId > 0 ? QString::number(e.lotId) : QString());
}

void DwSubStockOutEditForm::pickLot()
{
    // The editor can refuse picking, and then the picker is not opened.
    if (!editor_.canPick())
        return;
    DwSelectProductInSubStockForm picker(dw_, ui_, editor_.departmentId(), this);
    picker.exec();
    // The picked rows are read while the picker still exists. takeLot() changes only the editor,
    // so showEntry() has to follow.
    editor_.takeLot(picker.rows());
    showEntry();
}

void DwSubStockOutEditForm::putEntry()
{
    // A refused entry leaves the lines as they were, so the grid is reloaded only on success.
    if (editor_.putEntry())
        grid_->reload();
}

// Members such as editor_ are destroyed before QObject deletes the child widgets. A date committed
// in between would make setHeader write to an editor that is gone, so the connections from date_
// to this dialog are cut first.
DwSubStockOutEditForm::~DwSubStockOutEditForm()
{
    disconnect(date_, nullptr, this, nullptr);
}

}  // namespace orvane
