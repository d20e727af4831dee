/*
 * Shows the issues of a date range above the lines of the current issue and starts the actions on
 * them. The dates and the checkbox go to list_, the issues grid reloads, and its current row
 * decides which lines are loaded. The actions take their ids from the current rows, where 0 means
 * no row, and then refresh what they may have changed: the whole list after the editor, only the
 * lines after a deletion or a lot correction. links_ holds plain pointers that are dereferenced
 * without a check, so all three must be set and must outlive the window.
 */
#include "stock/ui/StockOutForm.h"

#include "core/ui/BuddhistDateEdit.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/ListWindowLayout.h"
#include "core/ui/RecordSetGrid.h"
#include "core/ui/WindowHost.h"
#include "reports/ui/ReportPrinting.h"
#include "stock/MainStoreDeletion.h"
#include "stock/ui/LotNoEditForm.h"
#include "stock/ui/StockOutEditForm.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace orvane {

StockOutForm::StockOutForm(StockWindowLinks links, QWidget* parent)
    : QWidget(parent),
      links_(links),
      list_(*links.local, *links.ui),
      from_(new BuddhistDateEdit(this)),
      to_(new BuddhistDateEdit(this)),
      allWaiting_(new QCheckBox(QStringLiteral("รอรับเข้าทั้งหมด"), this))
{
    setWindowTitle(QStringLiteral("จ่ายสินค้าให้คลังย่อย"));
    // Closing the form deletes it, so it has to be created with new, and no pointer to it may be
    // used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    const QString money = QStringLiteral(",0.00;-,0.00");
    issues_ = new RecordSetGrid(
        list_.issues(),
        {GridColumn::rowNumber(),
         GridColumn::iconWhenY(QStringLiteral("การรับของ"), QStringLiteral("receive")),
         GridColumn::field(QStringLiteral("จากคลัง"), QStringLiteral("warehouse_name")).width(24),
         GridColumn::field(QStringLiteral("จ่ายให้กับ"), QStringLiteral("department_name")).width(30),
         GridColumn::field(QStringLiteral("วันที่"), QStringLiteral("ds_stockout_date")),
         GridColumn::field(QStringLiteral("เลขใบส่งของ"), QStringLiteral("ds_doc_no"))},
        this);
    // currentLine() reads its key from the record set by field name, not from the grid, so it does
    // not depend on the hidden id columns here.
    lines_ = new RecordSetGrid(
        list_.lines(),
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("รายการ"), QStringLiteral("name")).width(40),
         GridColumn::field(QStringLiteral("จำนวนจ่าย"), QStringLiteral("qty_out"))
             .format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("Lot No."), QStringLiteral("lot_no")),
         GridColumn::field(QStringLiteral("ราคาหลังสุด"), QStringLiteral("last_price")).format(money),
         GridColumn::field(QStringLiteral("ราคารวม"), QStringLiteral("total_price")).format(money).sum(),
         GridColumn::field(QStringLiteral("วันหมดอายุ"), QStringLiteral("expire_date")),
         GridColumn::field(QString(), QStringLiteral("ds_stockin_detail_id")).hidden(),
         GridColumn::field(QString(), QStringLiteral("ds_stockout_detail_id")).hidden()},
        this);
    // Both grids are children of the same class; the object names let findChild() tell them apart.
    issues_->setObjectName(QStringLiteral("issues"));
    lines_->setObjectName(QStringLiteral("lines"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("จ่ายสินค้าออก"), this));
    auto* show = new QPushButton(QStringLiteral("แสดง"), this);
    QHBoxLayout* row = addDateRangeSearch(*layout, *from_, *to_, this);
    row->addWidget(allWaiting_);
    row->addWidget(show);
    row->addStretch();
    // The stretch factor 1 gives the grids all the spare height when the window grows.
    layout->addWidget(makeDocumentsOverLines(QStringLiteral("รายการจ่าย"), issues_, lines_, this), 1);

    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("เพิ่มรายการจ่าย"), this);
    auto* printButton = new QPushButton(QStringLiteral("พิมพ์"), this);
    auto* remove = new QPushButton(QStringLiteral("ลบรายการที่เลือก"), this);
    auto* addLinesButton = new QPushButton(QStringLiteral("เพิ่มรายการย่อย"), this);
    auto* lot = new QPushButton(QStringLiteral("แก้ไข Lot No"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    for (QPushButton* b : {add, printButton, remove, addLinesButton, lot})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    // Each menu entry sits on the grid whose current row its handler reads, and shares that
    // handler with a button below.
    QAction* addLinesAction = addGridMenuAction(issues_, QStringLiteral("เพิ่มรายการย่อยในรายการจ่ายนี้"));
    QAction* lotAction = addGridMenuAction(lines_, QStringLiteral("แก้ไข Lot No"));
    QAction* removeAction = addGridMenuAction(lines_, QStringLiteral("ลบรายการที่เลือก"));

    resize(1200, 720);
    // The dates must be set before the showList() at the end of the constructor, which reads them.
    setLastSevenDays(*from_, *to_);

    UiServices& ui = *links_.ui;
    // The date fields are not connected here: a changed date takes effect at the next showList(),
    // while toggling the checkbox reloads at once.
    connect(show, &QPushButton::clicked, this, guarded(ui, [this] { showList(); }));
    connect(allWaiting_, &QCheckBox::toggled, this, guarded(ui, [this] { showList(); }));
    connect(issues_, &RecordSetGrid::currentRowChanged, this, guarded(ui, [this] { showLines(); }));
    connect(add, &QPushButton::clicked, this, guarded(ui, [this] { openEditor(0); }));
    connect(addLinesButton, &QPushButton::clicked, this, guarded(ui, [this] { addLines(); }));
    connect(addLinesAction, &QAction::triggered, this, guarded(ui, [this] { addLines(); }));
    connect(printButton, &QPushButton::clicked, this, guarded(ui, [this] { print(); }));
    connect(remove, &QPushButton::clicked, this, guarded(ui, [this] { deleteLine(); }));
    connect(removeAction, &QAction::triggered, this, guarded(ui, [this] { deleteLine(); }));
    connect(lot, &QPushButton::clicked, this, guarded(ui, [this] { correctLot(); }));
    connect(lotAction, &QAction::triggered, this, guarded(ui, [this] { correctLot(); }));
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
    // Runs outside guarded(), so an exception thrown while loading leaves the constructor and
    // reaches the code that creates the form.
    showList();
}

qint64 StockOutForm::currentIssue() const
{
    return currentKey(issues_, list_.issues(), u"ds_stockout_id");
}

qint64 StockOutForm::currentLine() const
{
    return currentKey(lines_, list_.lines(), u"ds_stockout_detail_id");
}

// Reloads the issues and returns to the one that was current. Its key is read before list_.show()
// refills the record set, because afterwards the same row number may mean another issue: if issue
// 57 stood in row 2 and now stands in row 5, locate() finds it there.
void StockOutForm::showList()
{
    const qint64 keep = currentIssue();
    list_.show(from_->date(), to_->date(), allWaiting_->isChecked());
    issues_->reload();
    // With no earlier issue, or one that the new dates or the checkbox exclude, the grid keeps the
    // current row it has after reload().
    if (keep > 0 && list_.issues().locate(u"ds_stockout_id", keep))
        issues_->setCurrentRow(list_.issues().position());
    // Called outright, because the row number may stay the same while the issue behind it changes,
    // and then currentRowChanged cannot be relied on.
    showLines();
}

// Without a current issue this passes 0 on, and the lines grid is reloaded all the same.
void StockOutForm::showLines()
{
    list_.showLines(currentIssue());
    lines_->reload();
}

// exec() blocks until the editor closes. Its result is ignored, so the list is reloaded after a
// cancel too.
void StockOutForm::openEditor(qint64 issueId)
{
    StockOutEditForm editor(*links_.local, *links_.session, *links_.ui, issueId, this);
    editor.exec();
    showList();
}

// The id goes to canAddLines() unchecked and may be 0; that call alone decides whether the editor
// opens.
void StockOutForm::addLines()
{
    const qint64 id = currentIssue();
    if (list_.canAddLines(id))
        openEditor(id);
}

// The lines are reloaded only when deleteIssueLine() returns true; the issues above are left as
// they are.
void StockOutForm::deleteLine()
{
    const qint64 id = currentLine();
    if (id > 0 && MainStoreDeletion(*links_.local, *links_.ui).deleteIssueLine(id))
        showLines();
}

void StockOutForm::correctLot()
{
    const qint64 id = currentLine();
    if (id <= 0)
        return;
    // An empty result ends the action before any form is shown.
    const std::optional<LotNoEditor::Lot> lot = LotNoEditor(*links_.local, *links_.ui).read(id, true);
    if (!lot)
        return;
    LotNoEditForm editor(*links_.local, *links_.ui, *lot, this);
    editor.exec();
    showLines();
}

void StockOutForm::print()
{
    const qint64 id = currentIssue();
    if (id <= 0)
        return;
    reports::ReportPrinting(*links_.local, *links_.local, *links_.ui, false, this)
        .printWithValues(StockOutList::kReport, {QString::number(id)});
}

}  // namespace orvane
