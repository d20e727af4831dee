/*
 * Binds the editor's header record and line set to widgets and turns the user's actions into calls
 * on the editor. The constructor opens the requisition first, since the grid and the header fields
 * are built from what that loads, and it fills the fields before connecting their signals, so that
 * showing a value does not count as a change. Handlers that change lines do so in the record set
 * and then reload the grid, as the grid row and the record set's current row are separate
 * positions. The dialog is accepted only after the editor reports a successful save.
 */
#include "online/ui/DwPrListEditForm.h"

#include "core/ui/BuddhistDateEdit.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/LookupCombo.h"
#include "core/ui/RecordSetGrid.h"
#include "online/ui/DwProductMainSelectForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace orvane {

namespace {
// Index of the product name in the grid's column list, where the row number is column 0. It must
// follow any reordering of that list, or activating a row would open the picker from the wrong
// column.
constexpr int kProductColumn = 1;

void setHeader(RecordSet& header, QStringView field, const QVariant& value)
{
    // Only a header at rest is put into edit; one already being edited or inserted keeps its
    // state, so several field changes gather in the same pending record.
    if (header.state() == RecordSet::State::Browse)
        header.edit();
    header.setValue(field, value);
}
}  // namespace

DwPrListEditForm::DwPrListEditForm(DataSource& dw, DataSource& local, const SessionState& session,
                                   UiServices& ui, qint64 departmentId, qint64 requisitionId, QWidget* parent)
    : EditorDialog(ui, parent),
      dw_(dw),
      ui_(ui),
      editor_(dw, local, session, ui),
      docNo_(new QLineEdit(this)),
      date_(new BuddhistDateEdit(this)),
      useDate_(new BuddhistDateEdit(this)),
      store_(new LookupCombo(this)),
      approve_(new QCheckBox(QStringLiteral("ยืนยันใบเบิก"), this)),
      targetMonths_(new QSpinBox(this))
{
    setWindowTitle(QStringLiteral("รายการใบเบิก"));
    // Unlike the suggestion below, this call is not guarded: an error from it leaves the
    // constructor, and the caller gets no window.
    editor_.open(departmentId, requisitionId);
    // The window opens also when the suggestion cannot be read; the error box says why.
    guarded(ui, [this] { editor_.computeConsumption(); })();
    grid_ = new RecordSetGrid(
        editor_.lines(),
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("รายการสินค้าที่ต้องการ"), QStringLiteral("product_name")).width(48),
         GridColumn::field(QStringLiteral("Min (ROP)"), QStringLiteral("item_min"))
             .format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("คงเหลือ"), QStringLiteral("balance")).format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("จำนวนเบิก"), QStringLiteral("qty_in"))
             .format(QStringLiteral(",0"))
             .editable(),
         GridColumn::computed(
             QStringLiteral("แนะนำ (AMC)"),
             [this](int row) {
                 // The item code is read by the row being shown, not from the current record, so
                 // each row gets the suggestion for its own item.
                 return editor_.suggestedQuantity(
                     editor_.lines().valueAt(row, editor_.lines().requireField(u"icode")).toString());
             })
             .format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("หน่วยเบิก"), QStringLiteral("unit_name")),
         GridColumn::field(QStringLiteral("ราคารวม"), QStringLiteral("sum_price"))
             .format(QStringLiteral(",0.00;-,0.00"))
             .sum()
             .hidden(),
         GridColumn::field(QStringLiteral("ภาษี"), QStringLiteral("vat_price"))
             .format(QStringLiteral(",0.00;-,0.00"))
             .sum()
             .hidden()},
        this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("รายการใบเบิก"), this));
    auto* head = new QFormLayout;
    docNo_->setReadOnly(true);
    head->addRow(QStringLiteral("เลขที่ใบเบิก"), docNo_);
    head->addRow(QStringLiteral("วันที่เบิก"), date_);
    head->addRow(QStringLiteral("เบิกคลัง"), store_);
    head->addRow(QStringLiteral("วันที่ต้องการสินค้า"), useDate_);
    layout->addLayout(head);
    layout->addWidget(new QLabel(QStringLiteral("รายละเอียด"), this));
    auto* lineButtons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("เพิ่มรายการ"), this);
    auto* remove = new QPushButton(QStringLiteral("ลบรายการ"), this);
    lineButtons->addWidget(add);
    lineButtons->addWidget(remove);
    lineButtons->addStretch();
    layout->addLayout(lineButtons);
    layout->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("ตรวจสอบข้อมูลก่อนบันทึก"), this));
    bottom->addStretch();
    auto* fill = new QPushButton(QStringLiteral("ดึงข้อมูลสินค้าไกล้หมด ROP มาใช้"), this);
    auto* save = new QPushButton(QStringLiteral("บันทึก"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    bottom->addWidget(fill);
    auto* fillAmc = new QPushButton(QStringLiteral("ดึงจำนวนแนะนำ (AMC) มาใช้"), this);
    bottom->addWidget(new QLabel(QStringLiteral("เป้าหมาย (เดือน)"), this));
    bottom->addWidget(targetMonths_);
    bottom->addWidget(fillAmc);
    bottom->addWidget(approve_);
    bottom->addWidget(save);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // The list has to be filled before showHeader(), which selects the requisition's store by key.
    store_->setItems(editor_.warehouses(), QStringLiteral("warehouse_id"), QStringLiteral("warehouse_name"));
    showHeader();

    // The editor takes the store by its displayed name, not by its key. The lock is asked for
    // again after each choice, because the choice itself may change the answer.
    connect(store_, &LookupCombo::keyChanged, this, guarded(ui, [this] {
                editor_.chooseWarehouse(store_->currentText());
                store_->setEnabled(!editor_.storeLocked());
            }));
    // The widget reports a date with a time; only the date part goes into the header.
    connect(date_, &BuddhistDateEdit::dateTimeChanged, this,
            [this](const QDateTime& v) { setHeader(editor_.header(), u"ds_subrequisition_date", v.date()); });
    connect(useDate_, &BuddhistDateEdit::dateTimeChanged, this,
            [this](const QDateTime& v) { setHeader(editor_.header(), u"ds_use_date", v.date()); });
    connect(approve_, &QCheckBox::toggled, this, [this](bool on) {
        setHeader(editor_.header(), u"approve_yn", on ? QStringLiteral("Y") : QStringLiteral("N"));
    });
    // The new line is posted and the grid reloaded before the row is selected, as the row must
    // exist in the grid first. With 3 lines before, rowCount() is now 4 and row 3 is selected,
    // which is the row that pickItem() then works on.
    connect(add, &QPushButton::clicked, this, guarded(ui, [this] {
                editor_.appendLine();
                editor_.lines().post();
                grid_->reload();
                grid_->setCurrentRow(editor_.lines().rowCount() - 1);
                pickItem();
            }));
    connect(remove, &QPushButton::clicked, this, [this] {
        if (editor_.lines().isEmpty())
            return;
        // The record set removes its current record, so it is first moved to the row selected in
        // the grid.
        editor_.lines().moveTo(grid_->currentRow());
        editor_.lines().remove();
        grid_->reload();
    });
    // Activating a cell in another column, such as the editable quantity in column 4, does not
    // open the picker.
    connect(grid_, &RecordSetGrid::rowActivated, this, guarded(ui, [this] {
                if (grid_->view()->currentIndex().column() == kProductColumn)
                    pickItem();
            }));
    // Pending header changes, such as a newly chosen date, are posted before the lines are filled.
    // A later change puts the header back into edit through setHeader().
    connect(fill, &QPushButton::clicked, this, guarded(ui, [this] {
                if (editor_.header().state() != RecordSet::State::Browse)
                    editor_.header().post();
                editor_.fillFromReorderPoints();
                grid_->reload();
            }));
    // consumption() is null when no suggestion is held, which can follow from the guarded read
    // above; the box then starts at the default number of months.
    targetMonths_->setRange(1, 24);
    targetMonths_->setValue(editor_.consumption() ? editor_.consumption()->targetMonths()
                                                  : ConsumptionSuggestion::kDefaultTargetMonths);
    // editingFinished also comes when the box merely loses focus. If the suggestion was made for 3
    // months and the box still shows 3, nothing is recalculated; with no suggestion held, the call
    // goes through even for an unchanged number.
    connect(targetMonths_, &QSpinBox::editingFinished, this, guarded(ui, [this] {
                if (editor_.consumption() && editor_.consumption()->targetMonths() == targetMonths_->value())
                    return;
                editor_.setTargetMonths(targetMonths_->value());
                grid_->reload();
            }));
    connect(fillAmc, &QPushButton::clicked, this, guarded(ui, [this] {
                editor_.fillFromConsumption();
                grid_->reload();
            }));
    grid_->view()->installEventFilter(this);
    connect(save, &QPushButton::clicked, this, guarded(ui, [this] { onSave(); }));
    connect(close, &QPushButton::clicked, this, &EditorDialog::reject);
    resize(1000, 640);
}

// The first focus on an empty grid adds and posts one line, so there is a row to work in; after
// that the set is not empty and further focus events add nothing. The event still goes on to the
// base filter, so the view handles its focus as usual.
bool DwPrListEditForm::eventFilter(QObject* watched, QEvent* event)
{
    if (grid_ && watched == grid_->view() && event->type() == QEvent::FocusIn && editor_.lines().isEmpty()) {
        editor_.appendLine();
        editor_.lines().post();
        grid_->reload();
        grid_->setCurrentRow(0);
    }
    return EditorDialog::eventFilter(watched, event);
}

void DwPrListEditForm::showHeader()
{
    RecordSet& h = editor_.header();
    docNo_->setText(h.value(u"ds_doc_no").toString());
    date_->setDate(h.value(u"ds_subrequisition_date").toDate());
    useDate_->setDate(h.value(u"ds_use_date").toDate());
    // A header without a store gets index -1, which leaves the box blank instead of showing a
    // store that nobody chose.
    const QVariant store = h.value(u"warehouse_id");
    if (store.isValid() && !store.isNull())
        store_->setCurrentKey(store);
    else
        store_->setCurrentIndex(-1);
    store_->setEnabled(!editor_.storeLocked());
    // Anything other than "Y", including null, shows as not approved.
    approve_->setChecked(h.value(u"approve_yn").toString() == QLatin1String("Y"));
}

void DwPrListEditForm::pickItem()
{
    if (editor_.lines().isEmpty())
        editor_.appendLine();
    // With no row selected the grid gives a negative row, and max() turns that into row 0, which
    // exists because a line was appended above if there was none.
    const int row = std::max(0, grid_->currentRow());
    editor_.lines().post();
    editor_.lines().moveTo(row);
    // The two flags are showSub off and isPcu on, so the picker searches the requisition's store
    // for a unit's items.
    DwProductMainSelectForm picker(dw_, ui_, editor_.warehouseId(), false, true, this);
    picker.setInitialText(editor_.lines().value(u"product_name").toString());
    picker.placeAt(*grid_->view()->viewport());
    picker.exec();
    // The picker runs its own event loop, so the record set is moved to the row again before the
    // item is written to it. After a cancel both strings are empty, and the editor decides what to
    // do with them.
    editor_.lines().moveTo(row);
    editor_.pickItem({picker.icode(), picker.name()});
    grid_->reload();
    grid_->setCurrentRow(row);
}

// A false result keeps the window open with the entries in place; the grid is reloaded in case the
// attempt changed the lines.
void DwPrListEditForm::onSave()
{
    if (editor_.save())
        accept();
    else
        grid_->reload();
}

}  // namespace orvane
