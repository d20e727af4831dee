/*
 * Builds up an issue line by line: a sub-stock is chosen, a lot is picked from it, a quantity is
 * given and the entry is put into the lines. The entry lives in editor_, and showEntry() copies it
 * to the panel after each step that may replace it, while the quantity box writes back into it
 * directly. Selecting a line in the grid loads it into the same panel. Header fields are posted as
 * they change, and the dialog is accepted only when editor_.save() succeeds.
 */
#include "substock/ui/SubStockOutEditForm.h"

#include "core/ui/BuddhistDateEdit.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/LookupCombo.h"
#include "core/ui/RecordSetGrid.h"
#include "substock/ui/SelectProductInSubStockForm.h"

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

SubStockOutEditForm::SubStockOutEditForm(SubStockLinks links, QWidget* parent)
    : EditorDialog(*links.ui, parent),
      links_(links),
      editor_(*links.local, *links.session, *links.ui),
      departmentId_(new QLineEdit(this)),
      department_(new LookupCombo(this)),
      date_(new BuddhistDateEdit(this, BuddhistDateEdit::Mode::DateTime)),
      receiver_(new LookupCombo(this)),
      to_(new QLineEdit(this)),
      storeLabel_(new QLabel(QStringLiteral("คลังใหญ่"), this)),
      store_(new LookupCombo(this)),
      icode_(new QLineEdit(this)),
      item_(new QLineEdit(this)),
      lot_(new QLineEdit(this)),
      qty_(new QSpinBox(this)),
      balance_(new QLabel(QStringLiteral("--"), this)),
      lotId_(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("รายการจ่าย"));
    // Has to run before the header, the lines and the lookup lists are read below.
    editor_.open();
    grid_ = new RecordSetGrid(editor_.lines(),
                              {GridColumn::rowNumber(),
                               GridColumn::field(QStringLiteral("รายการ"), QStringLiteral("name")).width(40),
                               GridColumn::field(QStringLiteral("จำนวนจ่ายออก"), QStringLiteral("qty_out"))
                                   .format(QStringLiteral(",0")),
                               GridColumn::field(QStringLiteral("Lot No."), QStringLiteral("lot_no"))},
                              this);

    RecordSet& header = editor_.header();
    auto* docNo = new QLineEdit(header.value(u"ds_doc_no").toString(), this);
    docNo->setReadOnly(true);
    date_->setDateTime(header.value(u"ds_substockout_date").toDateTime());
    date_->setMinimumWidth(180);
    department_->setItems(editor_.departments(), QStringLiteral("department_id"),
                          QStringLiteral("department_name"));
    // Leaves the box without a choice, so the user has to name a sub-stock. The handlers are
    // connected later, so this reset does not reach editor_; the same holds for the other two
    // lookups.
    department_->setCurrentIndex(-1);
    departmentId_->setReadOnly(true);
    departmentId_->setMaximumWidth(80);
    receiver_->setItems(editor_.receivers(), QStringLiteral("ds_paysubto_code"), QStringLiteral("name"));
    receiver_->setCurrentIndex(-1);
    store_->setItems(editor_.warehouses(), QStringLiteral("warehouse_id"), QStringLiteral("warehouse_name"));
    store_->setCurrentIndex(-1);
    // Hidden until chooseReceiver() finds that the chosen receiver needs a warehouse.
    storeLabel_->hide();
    store_->hide();
    for (QLineEdit* e : {icode_, item_, lot_, lotId_})
        e->setReadOnly(true);
    icode_->setMaximumWidth(90);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("รายการจ่าย"), this));
    auto* headGroup = new QGroupBox(QStringLiteral("รายการจ่ายออก"), this);
    auto* head = new QFormLayout(headGroup);
    head->addRow(QStringLiteral("เลขที่เอกสารอ้างอิง"), docNo);
    head->addRow(QStringLiteral("วันที่จ่ายออก"), date_);
    auto* departmentRow = new QHBoxLayout;
    departmentRow->addWidget(departmentId_);
    departmentRow->addWidget(department_, 1);
    head->addRow(QStringLiteral("จ่ายจากคลังย่อย"), departmentRow);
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
    entry->addWidget(icode_, 0, 2);
    entry->addWidget(item_, 0, 3, 1, 4);
    entry->addWidget(new QLabel(QStringLiteral("Lot No."), this), 1, 1);
    entry->addWidget(lot_, 1, 2, 1, 2);
    entry->addWidget(new QLabel(QStringLiteral("จำนวน"), this), 1, 4);
    entry->addWidget(qty_, 1, 5);
    entry->addWidget(balance_, 1, 6);
    entry->addWidget(new QLabel(QStringLiteral("stockin_detail_id"), this), 2, 1);
    entry->addWidget(lotId_, 2, 2);
    entry->addWidget(ok, 2, 6);
    entry->setColumnStretch(3, 1);
    pickLayout->addLayout(entry);
    pickLayout->addWidget(grid_, 1);
    layout->addWidget(pickGroup, 1);

    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("บันทึกรายการ"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(1000, 720);
    // With the range 0 to 0 no quantity can be entered before an entry exists; showEntry() sets
    // the real upper limit.
    qty_->setRange(0, 0);
    qty_->setMinimumWidth(90);
    department_->setFocus();

    UiServices& ui = *links_.ui;
    // The slots below capture this lambda by value, because the local variable is gone once the
    // constructor returns. edit() is called only from Browse, and the post() at the end leaves no
    // change pending.
    auto setHeader = [this](QStringView field, const QVariant& value) {
        RecordSet& h = editor_.header();
        if (h.state() == RecordSet::State::Browse)
            h.edit();
        h.setValue(field, value);
        h.post();
    };
    connect(date_, &BuddhistDateEdit::dateTimeChanged, this,
            [setHeader](const QDateTime& when) { setHeader(u"ds_substockout_date", when); });
    connect(to_, &QLineEdit::textEdited, this, [setHeader](const QString& text) { setHeader(u"to", text); });
    // The editor resolves the department from the displayed text, so the id is read back from it.
    // The panel is redrawn because the entry may differ after the choice.
    connect(department_, &LookupCombo::keyChanged, this, guarded(ui, [this] {
                editor_.chooseDepartment(department_->currentText());
                departmentId_->setText(QString::number(editor_.departmentId()));
                showEntry();
            }));
    connect(receiver_, &LookupCombo::keyChanged, this, guarded(ui, [this] { chooseReceiver(); }));
    connect(store_, &LookupCombo::keyChanged, this,
            guarded(ui, [this] { editor_.chooseWarehouse(store_->currentText()); }));
    // Writes into the entry itself, so the quantity is already there when putEntry() runs. This is
    // also why showEntry() has to silence the box.
    connect(qty_, &QSpinBox::valueChanged, this, [this](int v) { editor_.entry().qty = v; });
    connect(pick, &QPushButton::clicked, this, guarded(ui, [this] { pickLot(); }));
    // The grid is reloaded only when putEntry() returns true; otherwise the lines and the panel
    // stay as they are.
    connect(ok, &QPushButton::clicked, this, guarded(ui, [this] {
                if (editor_.putEntry())
                    grid_->reload();
            }));
    // Lets an existing line be changed: the editor makes it the entry, and the panel shows it with
    // its own quantity limit.
    connect(grid_, &RecordSetGrid::currentRowChanged, this, [this](int row) {
        editor_.selectLine(row);
        showEntry();
    });
    connect(save, &QPushButton::clicked, this, guarded(ui, [this] {
                if (editor_.save())
                    accept();
            }));
    connect(close, &QPushButton::clicked, this, &EditorDialog::reject);
}

SubStockOutEditForm::~SubStockOutEditForm()
{
    // The handler behind date_ posts into editor_, which is destroyed before the base class
    // deletes the child widgets, so the link is cut while both still exist.
    disconnect(date_, nullptr, this, nullptr);
}

// The editor's answer decides whether the warehouse row is shown, so changing to another receiver
// can also hide it again.
void SubStockOutEditForm::chooseReceiver()
{
    const bool returning = editor_.chooseReceiver(receiver_->currentText());
    storeLabel_->setVisible(returning);
    store_->setVisible(returning);
}

void SubStockOutEditForm::showEntry()
{
    const SubStockOutEditor::Entry& e = editor_.entry();
    icode_->setText(e.icode);
    item_->setText(e.name);
    lot_->setText(e.lotNo);
    // setRange() clamps the old value and would emit it. With 8 in the box and a new entry of
    // quantity 3 and maximum 5, the handler would write 5 into the entry, and since e refers to
    // that same entry, the next line would show 5 instead of 3.
    const QSignalBlocker block(qty_);
    // The larger of the two is the limit, so an entry with quantity 8 and maximum 5 still shows 8
    // and is not cut to 5.
    qty_->setRange(0, std::max(e.maxQty, e.qty));
    qty_->setValue(e.qty);
    balance_->setText(e.balanceLabel);
    // An id of 0 or less means that no lot is set, and the box is left blank.
    lotId_->setText(e.lotId > 0 ? QString::number(e.lotId) : QString());
}

// Stops before opening the picker when canPick() refuses. The picker is a local object, so
// takeLot() has to read its rows before the method returns; it is called whatever exec() returned,
// and the panel then shows the resulting entry.
void SubStockOutEditForm::pickLot()
{
    if (!editor_.canPick())
        return;
    SelectProductInSubStockForm picker(*links_.local, *links_.ui, editor_.departmentId(), this);
    picker.exec();
    editor_.takeLot(picker.rows());
    showEntry();
}

}  // namespace orvane
