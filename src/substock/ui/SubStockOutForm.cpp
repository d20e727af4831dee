/*
 * Shows the issues of a date range in one grid and the lines of the current issue in a second,
 * both over record sets held by list_. Control runs downwards: a search refills the issues, and
 * that refill, like a change of the current row, refills the lines by the issue's id. Adding an
 * issue or deleting a line goes back through showList(), so both grids are read again. Each refill
 * of list_ has to be followed by reload() on the grid over it.
 */
#include "substock/ui/SubStockOutForm.h"

#include "core/ui/BuddhistDateEdit.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/ListWindowLayout.h"
#include "core/ui/RecordSetGrid.h"
#include "core/ui/WindowHost.h"
#include "substock/ui/SubStockOutEditForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace orvane {

SubStockOutForm::SubStockOutForm(SubStockLinks links, QWidget* parent)
    : QWidget(parent),
      links_(links),
      list_(*links.local),
      from_(new BuddhistDateEdit(this)),
      to_(new BuddhistDateEdit(this))
{
    setWindowTitle(QStringLiteral("จ่ายสินค้าออก"));
    // Closing the window deletes the object, so it has to be created with new and no pointer to it
    // may be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    const QString money = QStringLiteral(",0.00;-,0.00");
    issues_ = new RecordSetGrid(
        list_.issues(),
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("จากคลังย่อย"), QStringLiteral("department_name")).width(24),
         GridColumn::field(QStringLiteral("ให้กับ"), QStringLiteral("payto")).width(20),
         GridColumn::field(QStringLiteral("ผู้รับ"), QStringLiteral("to")).width(20),
         GridColumn::field(QStringLiteral("วันที่จ่าย"), QStringLiteral("ds_substockout_date")),
         GridColumn::field(QStringLiteral("เลขใบส่งของ"), QStringLiteral("ds_doc_no"))},
        this);
    lines_ = new RecordSetGrid(
        list_.lines(),
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("รายการ"), QStringLiteral("name")).width(40),
         GridColumn::field(QStringLiteral("จำนวนจ่าย"), QStringLiteral("qty_out"))
             .format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("Lot No."), QStringLiteral("lot_no")),
         GridColumn::field(QStringLiteral("ราคาหลังสุด"), QStringLiteral("last_price")).format(money),
         GridColumn::field(QStringLiteral("ราคารวม"), QStringLiteral("total_price")).format(money).sum()},
        this);
    issues_->setObjectName(QStringLiteral("issues"));
    lines_->setObjectName(QStringLiteral("lines"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("จ่ายสินค้าออก"), this));
    auto* show = new QPushButton(QStringLiteral("แสดง"), this);
    QHBoxLayout* row = addDateRangeSearch(*layout, *from_, *to_, this);
    row->addWidget(show);
    row->addStretch();
    layout->addWidget(makeDocumentsOverLines(QStringLiteral("รายการจ่าย"), issues_, lines_, this), 1);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("เพิ่มรายการจ่าย"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addWidget(add);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    resize(1100, 700);
    // The dates have to be set before showList(), which reads its range from these two fields.
    setLastSevenDays(*from_, *to_);
    // The first fill runs before the signals are connected; showList() calls showLines() itself,
    // so the lower grid is filled as well.
    showList();

    UiServices& ui = *links_.ui;
    connect(show, &QPushButton::clicked, this, guarded(ui, [this] { showList(); }));
    connect(issues_, &RecordSetGrid::currentRowChanged, this, guarded(ui, [this] { showLines(); }));
    // exec() returns only when the editor is closed, and the list is read again whether the issue
    // was stored or cancelled.
    connect(add, &QPushButton::clicked, this, guarded(ui, [this] {
                SubStockOutEditForm editor(links_, this);
                editor.exec();
                showList();
            }));
    addMenuItem(lines_, QStringLiteral("ลบรายการนี้"), ui, [this] {
        const int row = lines_->currentRow();
        const RecordSet& l = list_.lines();
        // With 3 lines the valid rows are 0 to 2; -1 (no current row) and 3 both leave without
        // deleting.
        if (row < 0 || row >= l.rowCount())
            return;
        // The id is read from the record set before showList() refills it; after that the same row
        // may hold another line.
        list_.deleteLine(l.valueAt(row, l.requireField(u"ds_substockout_detail_id")).toLongLong());
        showList();
        issues_->setFocus();
    });
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
}

// Refills the issues and then their lines. The direct call to showLines() keeps the lower grid in
// step even if the reload reports no change of the current row.
void SubStockOutForm::showList()
{
    list_.show(from_->date(), to_->date());
    issues_->reload();
    showLines();
}

// Passes the current issue's id to list_. Without a valid row it passes 0 instead of returning
// early, so list_ is asked again and the lower grid reloaded in that case too.
void SubStockOutForm::showLines()
{
    const int row = issues_->currentRow();
    const RecordSet& issues = list_.issues();
    list_.showLines(row < 0 || row >= issues.rowCount()
                        ? 0
                        : issues.valueAt(row, issues.requireField(u"ds_substockout_id")).toLongLong());
    lines_->reload();
}

}  // namespace orvane
