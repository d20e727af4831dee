/*
 * Queries receipts by date range and shows the selected one's lines in a second grid. Control runs
 * downwards: showList() refreshes the receipts and then calls showLines(), which also runs alone
 * when the selection moves. Actions on a receipt find it through currentRow() and currentId(),
 * where -1 and 0 stand for no selection. Editing opens a modal dialog and afterwards reloads the
 * list and selects the receipt again.
 */
#include "substock/ui/SubStockInListForm.h"

#include "core/ui/BuddhistDateEdit.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/ListWindowLayout.h"
#include "core/ui/RecordSetGrid.h"
#include "core/ui/WindowHost.h"
#include "substock/ui/SubStockInEditForm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace orvane {

SubStockInListForm::SubStockInListForm(SubStockLinks links, QWidget* parent)
    : QWidget(parent),
      links_(links),
      list_(*links.local, *links.ui),
      from_(new BuddhistDateEdit(this)),
      to_(new BuddhistDateEdit(this)),
      reports_(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("รับสินค้าเข้าคลังย่อย"));
    // Qt deletes the window once it is closed, so it has to be created with new and its pointer
    // must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    const QString money = QStringLiteral(",0.00;-,0.00");
    receipts_ = new RecordSetGrid(
        list_.receipts(),
        {GridColumn::rowNumber(), GridColumn::field(QStringLiteral("เข้าคลัง"), QStringLiteral("warehouse_id")),
         GridColumn::field(QStringLiteral("วันที่"), QStringLiteral("ds_substockin_date")),
         GridColumn::field(QStringLiteral("เลขใบส่งของ"), QStringLiteral("ds_doc_no")).width(24),
         GridColumn::field(QStringLiteral("Vat (%)"), QStringLiteral("vat")).format(money)},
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
         GridColumn::field(QStringLiteral("Lot No."), QStringLiteral("lot_no"))},
        this);
    // The two grids share a class, and the object names let findChild() tell them apart.
    receipts_->setObjectName(QStringLiteral("receipts"));
    lines_->setObjectName(QStringLiteral("lines"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("รายการรับเข้า"), this));
    auto* show = new QPushButton(QStringLiteral("แสดง"), this);
    auto* showLinesButton = new QPushButton(QStringLiteral("Show"), this);
    auto* online = new QPushButton(QStringLiteral("ตรวจสอบ Online จาก รพ."), this);
    QHBoxLayout* row = addDateRangeSearch(*layout, *from_, *to_, this);
    row->addWidget(show);
    row->addWidget(showLinesButton);
    row->addStretch();
    row->addWidget(online);
    layout->addWidget(makeDocumentsOverLines(QStringLiteral("รายการรับเข้า"), receipts_, lines_, this), 1);

    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("เพิ่มรายการ"), this);
    auto* editButton = new QPushButton(QStringLiteral("แก้ไข"), this);
    auto* print = new QPushButton(QStringLiteral("พิมพ์"), this);
    auto* excel = new QPushButton(QStringLiteral("Excel"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addWidget(add);
    buttons->addWidget(editButton);
    buttons->addSpacing(16);
    buttons->addWidget(new QLabel(QStringLiteral("ฟอร์ม"), this));
    buttons->addWidget(reports_);
    buttons->addWidget(print);
    buttons->addWidget(excel);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    reports_->setMinimumWidth(220);
    resize(1100, 700);
    // Both dates are set before their signals are connected, so the list is queried once by
    // showList() below and not once per date. On 31 March the range starts at 1 March.
    from_->setDate(QDate::currentDate().addDays(-30));
    to_->setDate(QDate::currentDate());
    fillReports(reports_, *links_.local, SubStockInList::kReports);
    showList();

    UiServices& ui = *links_.ui;
    connect(from_, &BuddhistDateEdit::dateTimeChanged, this, guarded(ui, [this] { showList(); }));
    connect(to_, &BuddhistDateEdit::dateTimeChanged, this, guarded(ui, [this] { showList(); }));
    connect(show, &QPushButton::clicked, this, guarded(ui, [this] { showList(); }));
    connect(showLinesButton, &QPushButton::clicked, this, guarded(ui, [this] { showLines(); }));
    // Keeps the lower grid in step with the receipt selected above it.
    connect(receipts_, &RecordSetGrid::currentRowChanged, this, guarded(ui, [this] { showLines(); }));
    connect(receipts_, &RecordSetGrid::rowActivated, this, guarded(ui, [this] { edit(currentId()); }));
    connect(add, &QPushButton::clicked, this, guarded(ui, [this] { edit(0); }));
    // The row check matters because currentId() gives 0 without a selection, and edit(0) would
    // start a new receipt.
    connect(editButton, &QPushButton::clicked, this, guarded(ui, [this] {
                if (currentRow() >= 0)
                    edit(currentId());
            }));
    connect(print, &QPushButton::clicked, this, guarded(ui, [this] {
                if (currentRow() >= 0)
                    printLocal(links_, reports_->currentText(), {QString::number(currentId())}, this);
            }));
    // Exports the lines currently loaded in list_, which are those of the receipt last shown, and
    // not the list of receipts.
    connect(excel, &QPushButton::clicked, this,
            guarded(ui, [this] { exportRows(*links_.ui, list_.lines()); }));
    // The row is checked before deleteReceipt() is called, and the list is queried again only if
    // that call returns true.
    addMenuItem(receipts_, QStringLiteral("ลบรายการนี้"), ui, [this] {
        if (currentRow() >= 0 && list_.deleteReceipt(currentId()))
            showList();
    });
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
}

// Checks the grid's row against the record set, because the two can differ between a new query and
// the grid's reload. If the grid still stands on row 7 and the query returned 3 receipts, the
// result is -1 and valueAt() is not called with a row out of range.
int SubStockInListForm::currentRow() const
{
    const int row = receipts_->currentRow();
    return row >= 0 && row < list_.receipts().rowCount() ? row : -1;
}

qint64 SubStockInListForm::currentId() const
{
    const int row = currentRow();
    const RecordSet& r = list_.receipts();
    return row < 0 ? 0 : r.valueAt(row, r.requireField(u"ds_substockin_id")).toLongLong();
}

// The order counts: the query replaces the receipts, the reload brings the grid in line with them,
// and only then can currentId() name the receipt whose lines are wanted.
void SubStockInListForm::showList()
{
    list_.show(from_->date(), to_->date());
    receipts_->reload();
    showLines();
}

// Without a selected receipt the id passed on is 0.
void SubStockInListForm::showLines()
{
    list_.showLines(currentId());
    lines_->reload();
}

// The list is reloaded whether the dialog was saved or closed, as the result of exec() is not
// used.
void SubStockInListForm::edit(qint64 receiptId)
{
    SubStockInEditForm editor(links_, receiptId, this);
    editor.exec();
    // A new receipt is opened with id 0, so its real id has to be asked from the editor after the
    // dialog ends.
    const qint64 saved = editor.editor().receiptId();
    showList();
    // Back to the receipt edited (a new one is the last).
    const RecordSet& r = list_.receipts();
    // After edit(0) with a saved id of 57, the row holding 57 is selected; if the editor reports 0
    // after edit(12), 12 is looked for instead. When the receipt lies outside the date range
    // nothing matches and the selection stays as the reload left it.
    for (int i = 0; i < r.rowCount(); ++i)
        if (r.valueAt(i, r.requireField(u"ds_substockin_id")).toLongLong() == (saved > 0 ? saved : receiptId))
            receipts_->setCurrentRow(i);
    // Called explicitly so that the lines are right even when the loop selected nothing or the row
    // was already current.
    showLines();
    receipts_->setFocus();
}

}  // namespace orvane
