/*
 * Shows one delivery from the hospital store, opened by its stock-out id, for the sub-stock to
 * confirm as received. The constructor loads the delivery, builds the grid over its lines and
 * copies the header into the fields. Of these fields only the receipt date can be changed, and
 * each change goes straight to the editor. Confirming is left to the editor, and the dialog is
 * accepted only if that returns true.
 */
#include "online/ui/DwSubStockInEditForm.h"

#include "core/ui/BuddhistDateEdit.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/LookupCombo.h"
#include "core/ui/RecordSetGrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

DwSubStockInEditForm::DwSubStockInEditForm(DataSource& dw, const SessionState& session, UiServices& ui,
                                           qint64 stockoutId, QWidget* parent)
    : EditorDialog(ui, parent),
      editor_(dw, session, ui),
      date_(new BuddhistDateEdit(this, BuddhistDateEdit::Mode::DateTime))
{
    setWindowTitle(QStringLiteral("รายการรับเข้า"));
    // Has to come before the grid and the fields, which are made from the lines and the header
    // loaded here. An error is not caught, so it ends the construction.
    editor_.open(stockoutId);
    grid_ = new RecordSetGrid(
        editor_.lines(),
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("รายการที่รอรับเข้าจากโรงพยาบาล"), QStringLiteral("product_name"))
             .width(40),
         GridColumn::field(QStringLiteral("รายการที่จับคู่ของ HOSxP"), QStringLiteral("hosxp_name")).width(32),
         GridColumn::field(QStringLiteral("จำนวนรับเข้า"), QStringLiteral("qty_in"))
             .format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("ราคาทุนต่อหน่วย"), QStringLiteral("in_price"))
             .format(QStringLiteral(",0.00;-,0.00")),
         GridColumn::field(QStringLiteral("วันหมดอายุ"), QStringLiteral("expire_date")),
         GridColumn::field(QStringLiteral("Lot No."), QStringLiteral("lot_no"))},
        this);

    RecordSet& header = editor_.header();
    auto* docNo = new QLineEdit(header.value(u"ds_doc_no").toString(), this);
    docNo->setReadOnly(true);
    auto* department = new LookupCombo(this);
    // The items are set before the key, so that the key has a list to be found in. The same order
    // holds for the store below.
    department->setItems(editor_.departments(), QStringLiteral("department_id"),
                         QStringLiteral("department_name"));
    department->setCurrentKey(header.value(u"department_id"));
    // Department and store are lookups only in order to show names for the header's ids; both are
    // disabled because they come with the delivery.
    department->setEnabled(false);
    auto* store = new LookupCombo(this);
    store->setItems(editor_.warehouses(), QStringLiteral("warehouse_id"), QStringLiteral("warehouse_name"));
    store->setCurrentKey(header.value(u"warehouse_id"));
    store->setEnabled(false);
    // Set before dateTimeChanged is connected, so showing the stored date does not call
    // setReceiptDate().
    date_->setDateTime(header.value(u"ds_substockin_date").toDateTime());
    auto* note = new QLabel(QStringLiteral("วันที่จะมีผลกับการจ่ายออกใน HOSxP"), this);
    note->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("รายการรับเข้า"), this));
    auto* head = new QFormLayout;
    head->addRow(QStringLiteral("เลขที่ใบส่งของ"), docNo);
    head->addRow(QStringLiteral("รับเข้าคลังย่อย"), department);
    head->addRow(QStringLiteral("รับจากคลัง"), store);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(date_);
    dateRow->addWidget(note);
    dateRow->addStretch();
    head->addRow(QStringLiteral("วันที่รับเข้า"), dateRow);
    layout->addLayout(head);
    layout->addWidget(new QLabel(QStringLiteral("รายละเอียด"), this));
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    auto* confirm = new QPushButton(QStringLiteral("ยืนยันรับของ"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addStretch();
    buttons->addWidget(confirm);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(1100, 600);

    // The editor holds the date from the moment it changes, so confirm() needs no argument and the
    // button does not read the field.
    connect(date_, &BuddhistDateEdit::dateTimeChanged, this,
            [this](const QDateTime& when) { editor_.setReceiptDate(when); });
    // When confirm() returns false the window stays open, and the user can correct the date and
    // try again.
    connect(confirm, &QPushButton::clicked, this, guarded(ui, [this] {
                if (editor_.confirm())
                    accept();
            }));
    connect(close, &QPushButton::clicked, this, &EditorDialog::reject);
}

// Members such as editor_ are destroyed before the base class deletes the child widgets. A signal
// sent by date_ in between would run the lambda on an editor that no longer exists, so the
// connections from date_ to this window are cut first.
DwSubStockInEditForm::~DwSubStockInEditForm()
{
    disconnect(date_, nullptr, this, nullptr);
}

}  // namespace orvane
