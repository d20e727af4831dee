/*
 * Searches a unit's hospital issues and shows the lines of the selected one, with buttons to
 * receive that issue or print it. The data sits in two record sets owned by list_ and the grids
 * only display them, so a query through list_ is followed by reload() on the grid concerned.
 * Control runs one way: showList() refreshes the issues and then calls showLines(), which depends
 * on the row that is current by then. The constructor runs the first search itself, before any
 * signal is connected.
 */
#include "online/ui/DwSubStockInListForm.h"

#include "core/ui/BuddhistDateEdit.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/ListWindowLayout.h"
#include "core/ui/RecordSetGrid.h"
#include "core/ui/WindowHost.h"
#include "online/ui/DwSubStockInEditForm.h"
#include "reports/ui/ReportPrinting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace orvane {

// list_ is built from links_, so links_ must stay declared before list_ in the class. dw, session
// and ui are dereferenced here and must not be null; local is first needed in print().
DwSubStockInListForm::DwSubStockInListForm(Links links, QWidget* parent)
    : QWidget(parent),
      links_(std::move(links)),
      list_(*links_.dw, *links_.session, *links_.ui),
      from_(new BuddhistDateEdit(this)),
      to_(new BuddhistDateEdit(this)),
      waiting_(new QCheckBox(QStringLiteral("รอรับเข้าทั้งหมด"), this)),
      keyword_(new QLineEdit(this)),
      department_(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("รับเข้าจากใบเบิก"));
    // The window deletes itself when closed, so an opener must not keep a plain pointer to it
    // beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    const QString money = QStringLiteral(",0.00;-,0.00");
    issues_ = new RecordSetGrid(
        list_.issues(),
        {GridColumn::rowNumber(), GridColumn::field(QStringLiteral("ใบเบิก"), QStringLiteral("req_doc")),
         GridColumn::iconWhenY(QStringLiteral("การรับของ"), QStringLiteral("receive")),
         GridColumn::field(QStringLiteral("ส่งจากคลัง"), QStringLiteral("warehouse_name")),
         GridColumn::field(QStringLiteral("รับเข้าหน่วยงาน"), QStringLiteral("department_name")),
         GridColumn::field(QStringLiteral("วันที่สงของ"), QStringLiteral("ds_stockout_date")),
         GridColumn::field(QStringLiteral("วันที่รับของ"), QStringLiteral("ds_substockin_date")),
         GridColumn::field(QStringLiteral("เลขใบส่งของ"), QStringLiteral("ds_doc_no"))},
        this);
    lines_ = new RecordSetGrid(
        list_.lines(),
        {GridColumn::rowNumber(), GridColumn::iconWhenY(QStringLiteral("รับ"), QStringLiteral("has_stock")),
         GridColumn::field(QStringLiteral("รายการ"), QStringLiteral("name")).width(44),
         GridColumn::field(QStringLiteral("จำนวนจ่าย"), QStringLiteral("qty_out"))
             .format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("Lot No."), QStringLiteral("lot_no")),
         GridColumn::field(QStringLiteral("ราคารับ"), QStringLiteral("price")).format(money),
         GridColumn::field(QStringLiteral("ราคาหลังสุด"), QStringLiteral("last_price")).format(money),
         GridColumn::field(QStringLiteral("วันหมดอายุ"), QStringLiteral("expire_date")),
         GridColumn::field(QStringLiteral("ราคารวม"), QStringLiteral("total_price")).format(money).sum()},
        this);
    issues_->setObjectName(QStringLiteral("issues"));
    lines_->setObjectName(QStringLiteral("lines"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("รายการรอรับเข้า"), this));
    auto* show = new QPushButton(QStringLiteral("แสดง"), this);
    QHBoxLayout* row = addDateRangeSearch(*layout, *from_, *to_, this);
    row->addWidget(show);
    row->addSpacing(16);
    row->addWidget(waiting_);
    row->addWidget(new QLabel(QStringLiteral("คำค้น"), this));
    row->addWidget(keyword_, 1);
    row->addWidget(new QLabel(QStringLiteral("คลังย่อย"), this));
    row->addWidget(department_, 1);

    layout->addWidget(makeDocumentsOverLines(QStringLiteral("รายการรับเข้า"), issues_, lines_, this), 1);

    auto* buttons = new QHBoxLayout;
    auto* receiveButton = new QPushButton(QStringLiteral("รับสินค้าเข้า"), this);
    auto* bs10 = new QPushButton(QStringLiteral("พิมพ์ใบ บ.ส.10"), this);
    auto* printIssue = new QPushButton(QStringLiteral("พิมพ์ใบส่งของ"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addWidget(receiveButton);
    buttons->addWidget(bs10);
    buttons->addWidget(printIssue);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    resize(1100, 700);
    // The dates must be set before showList() below, which reads them for the first search.
    setLastSevenDays(*from_, *to_);

    list_.open();
    // Filling an empty combo box selects its first entry and emits currentTextChanged. The handler
    // is connected further down, so this does not start a search of its own.
    department_->addItems(list_.departmentNames());
    showList();

    UiServices& ui = *links_.ui;
    // show() is not given the department, so the choice has to reach list_ before the new search.
    connect(department_, &QComboBox::currentTextChanged, this, guarded(ui, [this](const QString& name) {
                list_.chooseDepartment(name);
                showList();
            }));
    connect(show, &QPushButton::clicked, this, guarded(ui, [this] { showList(); }));
    // Toggling the box searches at once, while a changed date or keyword waits for the show
    // button.
    connect(waiting_, &QCheckBox::toggled, this, guarded(ui, [this] { showList(); }));
    connect(issues_, &RecordSetGrid::currentRowChanged, this, guarded(ui, [this] { showLines(); }));
    connect(receiveButton, &QPushButton::clicked, this, guarded(ui, [this] { receive(); }));
    connect(bs10, &QPushButton::clicked, this,
            guarded(ui, [this] { print(DwSubStockInList::kDeliveryForm, false); }));
    connect(printIssue, &QPushButton::clicked, this,
            guarded(ui, [this] { print(DwSubStockInList::kIssueReport, true); }));
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
}

// Gives the selected row, or -1 when there is none or it lies outside the record set. With the
// grid at row 5 and a search that left 3 issues, 5 < 3 fails and the result is -1, so callers
// never read past the end.
int DwSubStockInListForm::currentRow() const
{
    const int row = issues_->currentRow();
    return row >= 0 && row < list_.issues().rowCount() ? row : -1;
}

void DwSubStockInListForm::showList()
{
    list_.show(from_->date(), to_->date(), waiting_->isChecked(), keyword_->text().trimmed());
    issues_->reload();
    // Called after the reload so that the lines belong to the row that is current now, or to none.
    showLines();
}

void DwSubStockInListForm::showLines()
{
    const int row = currentRow();
    const RecordSet& issues = list_.issues();
    // Without a valid row the id 0 is passed, and the lines are still queried and reloaded so the
    // grid follows the selection.
    list_.showLines(row < 0 ? 0 : issues.valueAt(row, issues.fieldIndex(u"ds_stockout_id")).toLongLong());
    lines_->reload();
}

void DwSubStockInListForm::receive()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const RecordSet& issues = list_.issues();
    const qint64 id = issues.valueAt(row, issues.fieldIndex(u"ds_stockout_id")).toLongLong();
    // list_ decides whether this issue may be received; on a refusal the dialog is never built.
    if (!list_.canReceive(id))
        return;
    DwSubStockInEditForm editor(*links_.dw, *links_.session, *links_.ui, id, this);
    editor.exec();
    // The dialog's result is not looked at: the search is repeated after a cancel too, and the
    // selection is evaluated again.
    showList();
}

// The report takes its values by position: the issue id first, then the warehouse id if withStore
// is set. Issue 812 from warehouse 3 gives {"812", "3"}, or just {"812"} without the store.
void DwSubStockInListForm::print(const QString& report, bool withStore)
{
    const int row = currentRow();
    if (row < 0)
        return;
    const RecordSet& issues = list_.issues();
    QStringList values{issues.valueAt(row, issues.fieldIndex(u"ds_stockout_id")).toString()};
    if (withStore)
        values << issues.valueAt(row, issues.fieldIndex(u"warehouse_id")).toString();
    reports::ReportPrinting(*links_.dw, *links_.local, *links_.ui, true, this)
        .printWithValues(report, values);
}

}  // namespace orvane
