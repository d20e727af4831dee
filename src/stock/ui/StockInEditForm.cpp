/*
 * Builds the receipt dialog and ties its widgets to the StockInEditor it owns. Head fields write
 * each user change into the editor's header, while the grid works on the editor's line records and
 * is redrawn from them through showLines() after an operation that may alter other cells. The
 * constructor opens the receipt, builds and fills the widgets, and only then connects signals, so
 * the first fill is not taken for user input. Items, suppliers and returned goods come in through
 * modal pop-ups whose result goes to the editor first and to the widgets afterwards.
 */
#include "stock/ui/StockInEditForm.h"

#include "core/ui/BuddhistDateEdit.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/GridModel.h"
#include "core/ui/LookupCombo.h"
#include "core/ui/PopupPicker.h"
#include "core/ui/RecordSetGrid.h"
#include "stock/ItemLookup.h"
#include "stock/ui/ReturnForm.h"
#include "stock/ui/supplieriEditForm.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace orvane {

namespace {
// Zero-based position of "รายการ" in the grid's column list, where 0 is "ลำดับ". The rowActivated
// handler compares the view's current column with it, so it has to follow when columns are
// inserted or moved.
constexpr int kItemColumn = 1;
}  // namespace

StockInEditForm::StockInEditForm(DataSource& source, const SessionState& session, UiServices& ui,
                                 qint64 receiptId, const QString& type, QWidget* parent)
    : EditorDialog(ui, parent),
      source_(source),
      ui_(ui),
      editor_(source, session, ui),
      docNo_(new QLineEdit(this)),
      supplier_(new LookupCombo(this)),
      date_(new BuddhistDateEdit(this, BuddhistDateEdit::Mode::DateTime)),
      store_(new LookupCombo(this)),
      vat_(new QDoubleSpinBox(this)),
      allItems_(new QCheckBox(QStringLiteral("แสดงรายการทั้งหมดรวมยกเลิก"), this)),
      hosxpPrice_(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("รายการรับเข้า"));
    // Has to run before the header values and isReturn() are read further down, since both depend
    // on the receipt and type opened here.
    editor_.open(receiptId, type);
    const QString money = QStringLiteral(",0.00;-,0.00");
    const QString count = QStringLiteral(",0");
    grid_ = new RecordSetGrid(
        editor_.lines(),
        {GridColumn::field(QStringLiteral("ลำดับ"), QStringLiteral("ds_stockin_detail_id")),
         GridColumn::field(QStringLiteral("รายการ"), QStringLiteral("item_name")).width(40),
         GridColumn::field(QStringLiteral("รับเข้า[หน่วยใหญ่]"), QStringLiteral("main_qty_in"))
             .format(count)
             .editable(),
         GridColumn::field(QStringLiteral("หน่วยใหญ่"), QStringLiteral("main_unit_name")),
         GridColumn::field(QStringLiteral("บรรจุย่อย/ใหญ่"), QStringLiteral("item_per_main")).format(count),
         GridColumn::field(QStringLiteral("ราคารับรวม"), QStringLiteral("sum_price"))
             .format(money)
             .editable()
             .sum(),
         GridColumn::field(QStringLiteral("จำนวนรับ(หน่วยย่อย)"), QStringLiteral("qty_in"))
             .format(count)
             .editable(),
         GridColumn::field(QStringLiteral("แถม(หน่วยย่อย)"), QStringLiteral("qty_free"))
             .format(count)
             .editable(),
         GridColumn::field(QStringLiteral("ภาษี(บาท)"), QStringLiteral("vat_price")).format(money).sum(),
         GridColumn::field(QStringLiteral("ราคาทุนต่อหน่วยย่อย"), QStringLiteral("in_price")).format(money),
         GridColumn::field(QStringLiteral("วันหมดอายุ"), QStringLiteral("expire_date")).editable(),
         GridColumn::field(QStringLiteral("Lot No."), QStringLiteral("lot_no")).editable()},
        this);

    supplier_->setItems(editor_.suppliers(), QStringLiteral("supplier_id"), QStringLiteral("supplier_name"));
    store_->setItems(editor_.stores(), QStringLiteral("warehouse_id"), QStringLiteral("warehouse_name"));
    // The range is set before showHeader() puts in the value, because a spin box clamps to its
    // current range: with Qt's default maximum of 99.99 a rate of 100 would show as 99.99.
    vat_->setRange(0, 100);
    vat_->setDecimals(2);
    // Comes after both setItems() calls, so that the supplier and store keys of the header have
    // items to be matched with.
    showHeader();
    hosxpPrice_->setReadOnly(true);
    auto* newSupplierButton = new QPushButton(QStringLiteral("ผู้จำหน่ายใหม่…"), this);
    auto* returns = new QPushButton(QStringLiteral("รายการรอคืน"), this);
    returns->setVisible(editor_.isReturn());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("รายการรับเข้า"), this));
    auto* headGroup = new QGroupBox(QStringLiteral("รายการรับเข้า"), this);
    auto* head = new QGridLayout(headGroup);
    head->addWidget(new QLabel(QStringLiteral("เลขที่ใบส่งของ"), this), 0, 0);
    head->addWidget(docNo_, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("รับของจาก"), this), 0, 2);
    head->addWidget(supplier_, 0, 3);
    head->addWidget(newSupplierButton, 0, 4);
    head->addWidget(new QLabel(QStringLiteral("วันที่รับเข้า"), this), 1, 0);
    head->addWidget(date_, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("รับเข้าคลัง"), this), 1, 2);
    head->addWidget(store_, 1, 3);
    auto* vatRow = new QHBoxLayout;
    vatRow->addWidget(vat_);
    vatRow->addWidget(new QLabel(QStringLiteral("%  0=ไม่มีภาษี"), this));
    vatRow->addStretch();
    head->addWidget(new QLabel(QStringLiteral("ภาษี"), this), 2, 0);
    head->addLayout(vatRow, 2, 1);
    head->addWidget(new QLabel(QStringLiteral("ราคาทุน HOSxP"), this), 2, 2);
    head->addWidget(hosxpPrice_, 2, 3);
    head->addWidget(allItems_, 3, 1);
    head->addWidget(returns, 3, 3);
    head->setColumnStretch(1, 1);
    head->setColumnStretch(3, 2);
    layout->addWidget(headGroup);

    auto* linesGroup = new QGroupBox(QStringLiteral("รายละเอียด"), this);
    auto* linesLayout = new QVBoxLayout(linesGroup);
    auto* lineButtons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("เพิ่มรายการ"), this);
    auto* remove = new QPushButton(QStringLiteral("ลบรายการ"), this);
    lineButtons->addWidget(add);
    lineButtons->addWidget(remove);
    lineButtons->addWidget(new QLabel(QStringLiteral("ดับเบิลคลิกช่อง \"รายการ\" เพื่อค้นหาสินค้า"), this));
    lineButtons->addStretch();
    linesLayout->addLayout(lineButtons);
    linesLayout->addWidget(grid_, 1);
    layout->addWidget(linesGroup, 1);

    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("บันทึกรายการ"), this);
    auto* vatButton = new QPushButton(QStringLiteral("คานวณภาษี"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addWidget(vatButton);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(1400, 720);

    // textEdited fires for typing only, not for setText(), which is why showHeader() can fill this
    // field without a signal blocker.
    connect(docNo_, &QLineEdit::textEdited, this,
            [this](const QString& text) { editor_.setHeader(u"ds_doc_no", text); });
    connect(supplier_, &LookupCombo::keyChanged, this,
            [this](const QVariant& key) { editor_.setHeader(u"ds_vender_id", key); });
    connect(store_, &LookupCombo::keyChanged, this,
            [this](const QVariant& key) { editor_.setHeader(u"warehouse_id", key); });
    connect(date_, &BuddhistDateEdit::dateTimeChanged, this,
            [this](const QDateTime& when) { editor_.setHeader(u"ds_stockin_date", when); });
    // The spin box reports while the user types, so entering 15 into an emptied box runs this for
    // 1 and again for 15. Each run redraws the lines from the editor.
    connect(vat_, &QDoubleSpinBox::valueChanged, this, guarded(ui, [this](double v) {
                editor_.setVat(v);
                showLines();
            }));
    connect(vatButton, &QPushButton::clicked, this, guarded(ui, [this] {
                editor_.computeVat();
                showLines();
            }));
    connect(newSupplierButton, &QPushButton::clicked, this, guarded(ui, [this] { newSupplier(); }));
    connect(returns, &QPushButton::clicked, this, guarded(ui, [this] { showReturns(); }));
    connect(add, &QPushButton::clicked, this, guarded(ui, [this] { addLine(); }));
    // remove() takes no row and acts on the record set's own current record, so the cursor is
    // first moved to the row selected in the grid. post() comes before that move to finish an edit
    // still pending on the record being left.
    connect(remove, &QPushButton::clicked, this, [this] {
        if (editor_.lines().isEmpty() || grid_->currentRow() < 0)
            return;
        editor_.lines().post();
        editor_.lines().moveTo(grid_->currentRow());
        editor_.lines().remove();
        showLines();
    });
    connect(grid_, &RecordSetGrid::rowActivated, this, guarded(ui, [this](int row) {
                if (grid_->view()->currentIndex().column() == kItemColumn)
                    pickItem(row);
            }));
    // hosxpPrice() takes no row either: the editor must be told the selected line before the price
    // is read, or the field would show that of the line selected before.
    connect(grid_, &RecordSetGrid::currentRowChanged, this, guarded(ui, [this](int row) {
                editor_.selectLine(row);
                showHosxpPrice();
            }));
    // After the model wrote the cell: the column's reaction may change other
    // cells of the row, so it runs once the edit is over.
    connect(grid_->model(), &QAbstractItemModel::dataChanged, this,
            guarded(ui, [this](const QModelIndex& index) { cellEdited(index.row(), index.column()); }),
            Qt::QueuedConnection);
    // Only a successful save closes the dialog. Otherwise it stays open with the lines redrawn
    // from the editor, so the user can go on from there.
    connect(save, &QPushButton::clicked, this, guarded(ui, [this] {
                if (editor_.save())
                    accept();
                else
                    showLines();
            }));
    connect(close, &QPushButton::clicked, this, &EditorDialog::reject);
}

StockInEditForm::~StockInEditForm()
{
    // editor_ is destroyed right after this body, but date_ is a child widget and lives until the
    // QWidget base deletes its children. A dateTimeChanged sent in between would run the lambda on
    // a dead editor_, so every connection from date_ to this dialog is cut here.
    disconnect(date_, nullptr, this, nullptr);
}

// Copies the header into the widgets without writing it back. The blockers last until the method
// returns and keep the look-ups, the date and the VAT box from calling setHeader() or setVat()
// with the values just being shown.
void StockInEditForm::showHeader()
{
    const RecordSet& header = editor_.header();
    const QSignalBlocker blockSupplier(supplier_);
    const QSignalBlocker blockStore(store_);
    const QSignalBlocker blockVat(vat_);
    const QSignalBlocker blockDate(date_);
    docNo_->setText(header.value(u"ds_doc_no").toString());
    supplier_->setCurrentKey(header.value(u"ds_vender_id"));
    store_->setCurrentKey(header.value(u"warehouse_id"));
    date_->setDateTime(header.value(u"ds_stockin_date").toDateTime());
    vat_->setValue(header.value(u"vat").toDouble());
}

// Redraws the lines and keeps the selection by row number, read before the reload. The bound
// matters after a deletion: with row 4 of five lines removed, four remain, 4 < 4 fails and no row
// past the end is selected.
void StockInEditForm::showLines()
{
    const int row = grid_->currentRow();
    grid_->reload();
    if (row >= 0 && row < editor_.lines().rowCount())
        grid_->setCurrentRow(row);
}

// A missing price leaves the field blank instead of showing 0.00, so it can be told from a real
// zero; 12.5 shows as 12.50.
void StockInEditForm::showHosxpPrice()
{
    const QVariant price = editor_.hosxpPrice();
    hosxpPrice_->setText(price.isNull() || !price.isValid() ? QString()
                                                            : QString::number(price.toDouble(), 'f', 2));
}

// Translates the grid column into a field name, so the editor's reaction does not depend on column
// order: column 2, for instance, becomes "main_qty_in". A negative field means the column has no
// field behind it and nothing is to be done.
void StockInEditForm::cellEdited(int row, int column)
{
    const int field = grid_->model()->fieldOf(column);
    if (field < 0)
        return;
    editor_.lineEdited(row, editor_.lines().field(field).name);
    showLines();
}

// The grid is reloaded before the row is selected, as it does not know the appended record until
// then. Leaving the pop-up without a choice keeps the new line.
void StockInEditForm::addLine()
{
    editor_.appendLine();
    grid_->reload();
    const int row = editor_.lines().rowCount() - 1;
    grid_->setCurrentRow(row);
    pickItem(row);
}

// Runs the item pop-up for one line; a row outside the lines is ignored. The search lambda holds
// lookup by reference, which works because exec() returns before lookup goes out of scope.
void StockInEditForm::pickItem(int row)
{
    if (row < 0 || row >= editor_.lines().rowCount())
        return;
    const ItemLookup lookup(source_);
    PopupPicker picker(
        {GridColumn::field(QStringLiteral("รายการ"), QStringLiteral("name")).width(50),
         GridColumn::field(QStringLiteral("ราคาทุน HOSxP"), QStringLiteral("cost"))
             .format(QStringLiteral(",0.00;-,0.00"))},
        QStringLiteral("name"),
        [this, &lookup](const QString& text) { return lookup.search(text, allItems_->isChecked()); }, ui_,
        this);
    picker.setInitialText(editor_.lines().valueAt(row, editor_.lines().fieldIndex(u"item_name")).toString());
    picker.placeAt(*grid_->view()->viewport());
    picker.exec();
    // The key column of the pop-up is "name", so the chosen key is a display name and not an id.
    // It is empty when nothing was chosen, and chooseItem() can still refuse it; the price is
    // refreshed only when both steps succeed.
    if (!picker.chosenKey().isEmpty() && editor_.chooseItem(row, picker.chosenKey()))
        showHosxpPrice();
    showLines();
}

// The look-up is refilled before the new key is selected, because the old items do not contain it.
// The header is then set explicitly, so it does not depend on the look-up reporting the change.
// Cancelling leaves list and header as they were.
void StockInEditForm::newSupplier()
{
    supplieriEditForm form(source_, ui_, 0, this);
    if (form.exec() != QDialog::Accepted)
        return;
    editor_.readSuppliers();
    supplier_->setItems(editor_.suppliers(), QStringLiteral("supplier_id"), QStringLiteral("supplier_name"));
    supplier_->setCurrentKey(form.editor().supplierId());
    editor_.setHeader(u"ds_vender_id", form.editor().supplierId());
}

// The callback hands the rows to the editor and redraws only if a line was added. It captures
// this, which outlives the form because exec() blocks until the form is closed.
void StockInEditForm::showReturns()
{
    ReturnForm form(
        source_, ui_,
        [this](const RecordSet& rows) {
            if (editor_.addReturnLine(rows))
                showLines();
        },
        this);
    form.exec();
}

}  // namespace orvane
