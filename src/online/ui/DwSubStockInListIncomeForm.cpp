/*
 * Lists the receipts of a sub-stock for a date range and keyword, shows the lines of the selected
 * receipt, and starts adding, deleting, price correction and export from there. currentReceipt()
 * turns the grid selection into an id that the other methods work from, with 0 meaning no receipt.
 * Changes to the receipts themselves are followed by showList(), while a price correction
 * refreshes only the lines. The list is not searched on opening; that waits for the show button.
 */
#include "online/ui/DwSubStockInListIncomeForm.h"

#include "core/data/TableFile.h"
#include "core/ui/BuddhistDateEdit.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/ListWindowLayout.h"
#include "core/ui/RecordSetGrid.h"
#include "core/ui/WindowHost.h"
#include "online/ui/DWSubStockInEditIncomeForm.h"
#include "online/ui/DwSubstockinPCUEditForm.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace orvane {

// links_ must be declared before list_, which is built from its pointers; dw, session and ui must
// therefore be set by the caller.
DwSubStockInListIncomeForm::DwSubStockInListIncomeForm(Links links, QWidget* parent)
    : QWidget(parent),
      links_(std::move(links)),
      list_(*links_.dw, *links_.session, *links_.ui),
      from_(new BuddhistDateEdit(this)),
      to_(new BuddhistDateEdit(this)),
      keyword_(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("รับสินค้าเข้าคลังย่อย"));
    // Closing destroys the window together with list_ and its record sets.
    setAttribute(Qt::WA_DeleteOnClose);
    receipts_ = new RecordSetGrid(
        list_.receipts(),
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("ประเภทรับ"), QStringLiteral("ds_substockin_type_name")),
         GridColumn::field(QStringLiteral("เลขที่อ้างอิง"), QStringLiteral("ds_doc_no")),
         GridColumn::field(QStringLiteral("รับเข้าหน่วยงาน"), QStringLiteral("department_name")),
         GridColumn::field(QStringLiteral("วันที่รับของ"), QStringLiteral("ds_substockin_date")),
         GridColumn::field(QStringLiteral("Staff"), QStringLiteral("staff"))},
        this);
    lines_ = new RecordSetGrid(
        list_.lines(),
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("รายการ"), QStringLiteral("name")).width(44),
         GridColumn::field(QStringLiteral("จำนวน"), QStringLiteral("qty_in")).format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("ราคาต่อหน่วย"), QStringLiteral("in_price"))
             .format(QStringLiteral(",0.00;-,0.00")),
         GridColumn::field(QStringLiteral("Lot No."), QStringLiteral("lot_no")),
         GridColumn::field(QStringLiteral("วันหมดอายุ"), QStringLiteral("expire_date"))},
        this);
    receipts_->setObjectName(QStringLiteral("receipts"));
    lines_->setObjectName(QStringLiteral("lines"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("รายการรับเข้าสินค้า"), this));
    auto* show = new QPushButton(QStringLiteral("แสดง"), this);
    QHBoxLayout* row = addDateRangeSearch(*layout, *from_, *to_, this);
    row->addWidget(show);
    row->addSpacing(16);
    row->addWidget(new QLabel(QStringLiteral("คำค้น"), this));
    row->addWidget(keyword_, 1);

    layout->addWidget(makeDocumentsOverLines(QStringLiteral("รายการรับเข้า"), receipts_, lines_, this), 1);

    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("เพิ่มรายการรับ"), this);
    auto* excel = new QPushButton(QStringLiteral("Excel"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addWidget(add);
    buttons->addWidget(excel);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    UiServices& ui = *links_.ui;
    // With the ActionsContextMenu policy Qt builds the right-click menu from the actions added to
    // the view, so no menu code is needed here. Deleting belongs to the receipts and correcting
    // prices to the lines.
    auto* remove = new QAction(QStringLiteral("ลบรายการรับนี้ "), receipts_->view());
    receipts_->view()->addAction(remove);
    receipts_->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* edit = new QAction(QStringLiteral("แก้ไขรายการนี้"), lines_->view());
    lines_->view()->addAction(edit);
    lines_->view()->setContextMenuPolicy(Qt::ActionsContextMenu);

    resize(1100, 700);
    setLastSevenDays(*from_, *to_);
    // open() comes before the first query. The lines are then asked for receipt 0, as no receipt
    // is selected yet, and the grid is reloaded to match.
    list_.open();
    list_.showLines(0);
    lines_->reload();

    connect(show, &QPushButton::clicked, this, guarded(ui, [this] { showList(); }));
    connect(receipts_, &RecordSetGrid::currentRowChanged, this, guarded(ui, [this] { showLines(); }));
    connect(add, &QPushButton::clicked, this, guarded(ui, [this] { addReceipt(); }));
    connect(excel, &QPushButton::clicked, this, guarded(ui, [this] { exportLines(); }));
    connect(remove, &QAction::triggered, this, guarded(ui, [this] { deleteReceipt(); }));
    connect(edit, &QAction::triggered, this, guarded(ui, [this] { correctPrices(); }));
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
}

// Returns the id of the selected receipt, or 0 if the grid has no row or one beyond the record
// set. The range check matters after a search that returned fewer rows than before: row 4 of a
// list that now has 2 gives 0.
qint64 DwSubStockInListIncomeForm::currentReceipt() const
{
    const RecordSet& rows = list_.receipts();
    const int row = receipts_->currentRow();
    if (row < 0 || row >= rows.rowCount())
        return 0;
    return rows.valueAt(row, rows.fieldIndex(u"ds_substockin_id")).toLongLong();
}

// The receipts are reloaded before showLines(), because that method asks the grid which receipt is
// current.
void DwSubStockInListIncomeForm::showList()
{
    list_.show(from_->date(), to_->date(), keyword_->text().trimmed());
    receipts_->reload();
    showLines();
}

void DwSubStockInListIncomeForm::showLines()
{
    // An id of 0 is passed on as it is, so losing the selection also refreshes the lines.
    list_.showLines(currentReceipt());
    lines_->reload();
}

// The department is taken from list_ at the moment the dialog opens. The search is repeated
// however the dialog ends, since exec()'s result is not examined.
void DwSubStockInListIncomeForm::addReceipt()
{
    DWSubStockInEditIncomeForm editor(*links_.dw, *links_.session, *links_.ui, list_.departmentId(), 0, this);
    editor.exec();
    showList();
}

void DwSubStockInListIncomeForm::deleteReceipt()
{
    const qint64 id = currentReceipt();
    // The order of the test matters: deleteReceipt() is not called without a selected receipt, and
    // the list is searched again only if it returns true.
    if (id > 0 && list_.deleteReceipt(id))
        showList();
}

// Opens the price dialog for the selected receipt, and only if that receipt has lines to correct.
// The dialog gets just the id and loads the lines into an editor of its own, so the lines here
// must be queried again afterwards. The receipts grid has no price column and needs no refresh.
void DwSubStockInListIncomeForm::correctPrices()
{
    const qint64 id = currentReceipt();
    if (id <= 0 || list_.lines().isEmpty())
        return;
    DwSubstockinPCUEditForm editor(*links_.dw, *links_.ui, id, this);
    editor.exec();
    showLines();
}

void DwSubStockInListIncomeForm::exportLines()
{
    const QString file =
        links_.ui->chooseFile(QStringLiteral("Excel"), QStringLiteral("XLS (*.xlsx *.XLS)"), true);
    // An empty name means no file was chosen, and nothing is written.
    if (file.isEmpty())
        return;
    // The columns come from the record set's fields, not from the grid, so the sheet can differ
    // from the screen in columns and captions. Only the lines of the selected receipt are
    // exported.
    TableFile::writeWorkbook(file, list_.lines(), TableFile::fieldColumns(list_.lines()));
}

}  // namespace orvane
