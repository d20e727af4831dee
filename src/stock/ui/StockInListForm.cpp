/*
 * Shows the receipts of a date range above the lines of the selected receipt and starts the work
 * on either. showList() reads the receipts and ends in showLines(), which loads the lines of
 * whichever receipt is selected; a change of receipt row runs showLines() alone. The actions on
 * existing data take the id of the selected row, do nothing without one, and hand over to a dialog
 * or to the deletion. Afterwards they refresh only what they can have changed: the whole list
 * after the receipt editor, the lines after a deletion or lot correction.
 */
#include "stock/ui/StockInListForm.h"

#include "core/ui/BuddhistDateEdit.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/ListWindowLayout.h"
#include "core/ui/RecordSetGrid.h"
#include "core/ui/WindowHost.h"
#include "stock/MainStoreDeletion.h"
#include "stock/StockInEditor.h"
#include "stock/ui/LotNoEditForm.h"
#include "stock/ui/StockInEditForm.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace orvane {

// links.local and links.ui must not be null, as both are dereferenced during construction;
// links_.session is first needed when an editor is opened.
StockInListForm::StockInListForm(StockWindowLinks links, QWidget* parent)
    : QWidget(parent),
      links_(links),
      list_(*links.local),
      from_(new BuddhistDateEdit(this)),
      to_(new BuddhistDateEdit(this))
{
    setWindowTitle(QStringLiteral("รับสินค้าเข้าคลังใหญ่"));
    // Closing the window also deletes it, so a pointer kept by the opener is not valid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    const QString money = QStringLiteral(",0.00;-,0.00");
    receipts_ = new RecordSetGrid(
        list_.receipts(),
        {GridColumn::rowNumber(), GridColumn::field(QStringLiteral("ประเภท"), QStringLiteral("in_type")),
         GridColumn::field(QStringLiteral("รับจาก"), QStringLiteral("supplier_name")).width(30),
         GridColumn::field(QStringLiteral("เข้าคลัง"), QStringLiteral("warehouse_name")).width(24),
         GridColumn::field(QStringLiteral("วันที่"), QStringLiteral("ds_stockin_date")),
         GridColumn::field(QStringLiteral("เลขใบส่งของ"), QStringLiteral("ds_doc_no")),
         GridColumn::field(QStringLiteral("Vat (%)"), QStringLiteral("vat"))},
        this);
    lines_ = new RecordSetGrid(
        list_.lines(),
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("รายการ"), QStringLiteral("name")).width(40),
         GridColumn::field(QStringLiteral("ราคารวม"), QStringLiteral("sum_price")).format(money).sum(),
         GridColumn::field(QStringLiteral("จำนวนรับเข้า"), QStringLiteral("qty_in"))
             .format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("แถม"), QStringLiteral("qty_free")).format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("Vat/หน่วย"), QStringLiteral("vat_price")).format(money),
         GridColumn::field(QStringLiteral("ราคาทุน/หน่วย"), QStringLiteral("in_price")).format(money),
         GridColumn::field(QStringLiteral("วันหมดอายุ"), QStringLiteral("expire_date")),
         GridColumn::field(QStringLiteral("Lot No."), QStringLiteral("lot_no")),
         GridColumn::field(QString(), QStringLiteral("ds_stockin_detail_id")).hidden()},
        this);
    // Both grids are of the same class; the object names let them be told apart, for example in
    // findChild().
    receipts_->setObjectName(QStringLiteral("receipts"));
    lines_->setObjectName(QStringLiteral("lines"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("รายการรับเข้า"), this));
    auto* show = new QPushButton(QStringLiteral("แสดง"), this);
    QHBoxLayout* row = addDateRangeSearch(*layout, *from_, *to_, this);
    row->addWidget(show);
    row->addStretch();
    layout->addWidget(makeDocumentsOverLines(QStringLiteral("ใบรับสินค้า"), receipts_, lines_, this), 1);

    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("เพิ่มใบรับสินค้า"), this);
    auto* edit = new QPushButton(QStringLiteral("แก้ไขการรับ"), this);
    auto* addLinesButton = new QPushButton(QStringLiteral("เพิ่มรายการย่อย"), this);
    auto* giveBack = new QPushButton(QStringLiteral("คืนสินค้า"), this);
    auto* remove = new QPushButton(QStringLiteral("ลบรายการที่เลือก"), this);
    auto* lot = new QPushButton(QStringLiteral("แก้ไข Lot No"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    for (QPushButton* b : {add, edit, addLinesButton, giveBack, remove, lot})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    QAction* addLinesAction = addGridMenuAction(receipts_, QStringLiteral("เพิ่มรายการย่อย"));
    QAction* lotAction = addGridMenuAction(lines_, QStringLiteral("แก้ไข LOT No"));
    QAction* removeAction = addGridMenuAction(lines_, QStringLiteral("ลบรายการที่เลือก"));

    resize(1200, 720);
    // The dates come first because showList() reads its range from the two date fields. The
    // connections follow the first fill, so a row change during it does not load the lines a
    // second time.
    setLastSevenDays(*from_, *to_);
    showList();

    UiServices& ui = *links_.ui;
    connect(show, &QPushButton::clicked, this, guarded(ui, [this] { showList(); }));
    connect(receipts_, &RecordSetGrid::currentRowChanged, this, guarded(ui, [this] { showLines(); }));
    // Receipt id 0 opens a new receipt; the type alone tells a normal one from a return.
    connect(add, &QPushButton::clicked, this, guarded(ui, [this] { openEditor(0, StockInEditor::kNormal); }));
    connect(giveBack, &QPushButton::clicked, this,
            guarded(ui, [this] { openEditor(0, StockInEditor::kReturn); }));
    for (QPushButton* b : {edit, addLinesButton})
        connect(b, &QPushButton::clicked, this, guarded(ui, [this] { addLines(); }));
    connect(addLinesAction, &QAction::triggered, this, guarded(ui, [this] { addLines(); }));
    connect(remove, &QPushButton::clicked, this, guarded(ui, [this] { deleteLine(); }));
    connect(removeAction, &QAction::triggered, this, guarded(ui, [this] { deleteLine(); }));
    connect(lot, &QPushButton::clicked, this, guarded(ui, [this] { correctLot(); }));
    connect(lotAction, &QAction::triggered, this, guarded(ui, [this] { correctLot(); }));
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
}

// Callers take a result that is not above 0 to mean that no receipt is selected.
qint64 StockInListForm::currentReceipt() const
{
    return currentKey(receipts_, list_.receipts(), u"ds_stockin_id");
}

qint64 StockInListForm::currentLine() const
{
    return currentKey(lines_, list_.lines(), u"ds_stockin_detail_id");
}

// Keeps the selection by receipt id and not by row, since another date range shifts the rows: a
// receipt at row 3 may come back at row 0. locate() moves the record set to the receipt, and
// position() then gives its new row. The final showLines() is needed even so, because an empty or
// unchanged selection need not send a row change.
void StockInListForm::showList()
{
    const qint64 keep = currentReceipt();
    list_.show(from_->date(), to_->date());
    receipts_->reload();
    if (keep > 0 && list_.receipts().locate(u"ds_stockin_id", keep))
        receipts_->setCurrentRow(list_.receipts().position());
    showLines();
}

void StockInListForm::showLines()
{
    list_.showLines(currentReceipt());
    lines_->reload();
}

// Blocks until the editor closes, then rereads the list whatever the outcome; showList() finds the
// receipt selected before again if it is still in the range.
void StockInListForm::openEditor(qint64 receiptId, const QString& type)
{
    StockInEditForm editor(*links_.local, *links_.session, *links_.ui, receiptId, type, this);
    editor.exec();
    showList();
}

// Serves both "แก้ไขการรับ" and "เพิ่มรายการย่อย". The check on the id matters, because passing 0
// on would open a new receipt instead.
void StockInListForm::addLines()
{
    const qint64 id = currentReceipt();
    if (id > 0)
        openEditor(id, StockInEditor::kNormal);
}

// The deletion is not started without a selected line, and the lines are reread only when it
// reports success.
void StockInListForm::deleteLine()
{
    const qint64 id = currentLine();
    if (id > 0 && MainStoreDeletion(*links_.local, *links_.ui).deleteReceiptLine(id))
        showLines();
}

// Reads the lot by line id instead of taking it from the grid, and stops if there is none to read.
// The lines are reloaded after the dialog even when it was cancelled.
void StockInListForm::correctLot()
{
    const qint64 id = currentLine();
    if (id <= 0)
        return;
    const std::optional<LotNoEditor::Lot> lot = LotNoEditor(*links_.local, *links_.ui).read(id);
    if (!lot)
        return;
    LotNoEditForm editor(*links_.local, *links_.ui, *lot, this);
    editor.exec();
    showLines();
}

}  // namespace orvane
