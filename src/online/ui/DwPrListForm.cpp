/*
 * Drives a list in which the dates and the department select the requisitions, and the current
 * requisition selects the lines below it. showList() queries the requisitions and ends in
 * showLines(), which a change of row also calls. currentId() translates the grid's row into the
 * requisition id for the lines, the editor and the report, with 0 standing for no selection.
 * Adding and editing run a modal editor and then query the list again. The objects behind the
 * links are used through plain pointers and are not deleted here, so they must outlive the window.
 */
#include "online/ui/DwPrListForm.h"

#include "core/ui/BuddhistDateEdit.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/ListWindowLayout.h"
#include "core/ui/RecordSetGrid.h"
#include "core/ui/WindowHost.h"
#include "online/ui/DwPrListEditForm.h"
#include "reports/ui/ReportPrinting.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace orvane {

// list_ is built from links_ and not from the parameter, which has been moved from by then; this
// relies on links_ being declared before list_. The dw, session and ui pointers are dereferenced
// at once and must be set, while local is needed only when an editor or a report is opened.
DwPrListForm::DwPrListForm(Links links, QWidget* parent)
    : QWidget(parent),
      links_(std::move(links)),
      list_(*links_.dw, *links_.session, *links_.ui),
      from_(new BuddhistDateEdit(this)),
      to_(new BuddhistDateEdit(this)),
      department_(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("ใบเบิกออนไลน์"));
    // Qt deletes the window when it closes, so it must be created with new, and a pointer kept to
    // it is invalid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    requisitions_ = new RecordSetGrid(
        list_.requisitions(),
        {GridColumn::rowNumber(),
         GridColumn::iconWhenY(QStringLiteral("ยืนยันเบิก"), QStringLiteral("approve_yn")),
         GridColumn::iconWhenY(QStringLiteral("ยืนยันรับใบเบิก"), QStringLiteral("accept_yn")),
         GridColumn::field(QStringLiteral("เบิกจากคลัง"), QStringLiteral("warehouse_name")),
         GridColumn::field(QStringLiteral("เลขใบเบิก"), QStringLiteral("ds_doc_no")),
         GridColumn::field(QStringLiteral("วันที่ขอเบิก"), QStringLiteral("ds_subrequisition_date")),
         GridColumn::field(QStringLiteral("ผู้ทำใบเบิก"), QStringLiteral("staff")),
         GridColumn::field(QStringLiteral("ผู้ยืนยันเบิก"), QStringLiteral("staff_approve")),
         GridColumn::field(QStringLiteral("วันที่รับใบเบิก"), QStringLiteral("accept_date")),
         GridColumn::field(QStringLiteral("ผู้รับใบเบิก"), QStringLiteral("accept_staff")),
         GridColumn::field(QStringLiteral("ผู้จ่าย"), QString()),
         GridColumn::field(QStringLiteral("การรับของ"), QStringLiteral("receive")).hidden(),
         GridColumn::field(QStringLiteral("หน่วยงานที่เบิก"), QStringLiteral("department_name")).hidden()},
        this);
    lines_ = new RecordSetGrid(
        list_.lines(),
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("รายการสินค้าที่ต้องการ"), QStringLiteral("product_name")).width(48),
         GridColumn::field(QStringLiteral("คงเหลือ"), QStringLiteral("balance")).format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("MIN"), QStringLiteral("item_min")).format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("จำนวนเบิก"), QStringLiteral("qty_in")).format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("หน่วยเบิก"), QStringLiteral("unit_name")),
         GridColumn::field(QStringLiteral("ราคาทุน"), QStringLiteral("cost"))
             .format(QStringLiteral(",0.00;-,0.00")),
         GridColumn::field(QStringLiteral("หมายเหตุ"), QString()),
         GridColumn::field(QStringLiteral("ราคารวม"), QStringLiteral("sum_price"))
             .format(QStringLiteral(",0.00;-,0.00"))
             .sum(),
         GridColumn::field(QStringLiteral("ภาษี"), QStringLiteral("vat_price"))
             .format(QStringLiteral(",0.00;-,0.00"))
             .sum()},
        this);

    // Both grids are of the same class, so the object names are what tells them apart in a lookup
    // by name.
    requisitions_->setObjectName(QStringLiteral("requisitions"));
    lines_->setObjectName(QStringLiteral("lines"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("รายการใบเบิกสินค้า"), this));
    auto* search = new QGroupBox(QStringLiteral("ค้นหา"), this);
    auto* searchRow = new QHBoxLayout(search);
    auto* show = new QPushButton(QStringLiteral("แสดง"), this);
    searchRow->addWidget(new QLabel(QStringLiteral("ระหว่างวันที่"), this));
    searchRow->addWidget(from_);
    searchRow->addWidget(new QLabel(QStringLiteral("ถึง"), this));
    searchRow->addWidget(to_);
    searchRow->addWidget(show);
    searchRow->addSpacing(24);
    searchRow->addWidget(new QLabel(QStringLiteral("คลังย่อย"), this));
    searchRow->addWidget(department_, 1);
    searchRow->addStretch();
    layout->addWidget(search);

    layout->addWidget(makeDocumentsOverLines(QStringLiteral("รายการเบิก"), requisitions_, lines_, this), 1);

    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("เพิ่มใบเบิก"), this);
    auto* edit = new QPushButton(QStringLiteral("แก้ไข"), this);
    auto* printButton = new QPushButton(QStringLiteral("พิมพ์"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addWidget(printButton);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    from_->setMinimumWidth(130);
    to_->setMinimumWidth(130);
    resize(1100, 700);
    // The range has to be in the boxes before the first showList() below, which reads its dates
    // from them.
    setLastSevenDays(*from_, *to_);

    // The callback is optional, and calling an empty std::function would throw. It runs before
    // open(), so that the list is read over the renewed connection.
    if (links_.reconnect)
        links_.reconnect();
    // If open() returns false, the window is still built, but with no departments and no first
    // query. The names are added before currentTextChanged is connected, so filling the box does
    // not start a query of its own; showList() runs once, with the department that open() left in
    // list_.
    if (list_.open(links_.departmentLabel)) {
        department_->addItems(list_.departmentNames());
        showList();
    }
    UiServices& ui = *links_.ui;
    connect(department_, &QComboBox::currentTextChanged, this, guarded(ui, [this](const QString& name) {
                list_.chooseDepartment(name);
                showList();
            }));
    connect(show, &QPushButton::clicked, this, guarded(ui, [this] { showList(); }));
    connect(requisitions_, &RecordSetGrid::currentRowChanged, this, guarded(ui, [this] { showLines(); }));
    connect(add, &QPushButton::clicked, this, guarded(ui, [this] { addRequisition(); }));
    connect(edit, &QPushButton::clicked, this, guarded(ui, [this] { editRequisition(); }));
    connect(printButton, &QPushButton::clicked, this, guarded(ui, [this] { print(); }));
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
}

// The row is checked against the record set as well as for being negative, since the two can
// differ between a query and the grid's reload. With 3 requisitions, rows 0 to 2 give an id, while
// -1 and 3 give 0.
qint64 DwPrListForm::currentId() const
{
    const RecordSet& rows = list_.requisitions();
    const int row = requisitions_->currentRow();
    if (row < 0 || row >= rows.rowCount())
        return 0;
    // Reading by row leaves the record set's current record where it is. A null id converts to 0
    // and so also counts as no selection.
    return rows.valueAt(row, rows.fieldIndex(u"ds_subrequisition_id")).toLongLong();
}

void DwPrListForm::showList()
{
    list_.show(from_->date(), to_->date());
    requisitions_->reload();
    // Called directly, because after a reload the same row number may hold another requisition
    // without the grid reporting a change of row.
    showLines();
}

void DwPrListForm::showLines()
{
    // Unlike editing and printing, this does not stop at id 0: the lines are asked for again even
    // when no requisition is selected, so that they follow the list when it becomes empty.
    list_.showLines(currentId());
    lines_->reload();
}

void DwPrListForm::addRequisition()
{
    if (!list_.canAdd())
        return;
    // Id 0 makes the editor open a new requisition in the department chosen in the list.
    DwPrListEditForm editor(*links_.dw, *links_.local, *links_.session, *links_.ui, list_.departmentId(), 0,
                            this);
    editor.exec();
    // The result of exec() is not looked at; the list is queried again after a cancel too.
    showList();
}

void DwPrListForm::editRequisition()
{
    const qint64 id = currentId();
    // The test for 0 comes first, so canEdit() is asked only about a requisition that is selected.
    if (id == 0 || !list_.canEdit(id))
        return;
    DwPrListEditForm editor(*links_.dw, *links_.local, *links_.session, *links_.ui, list_.departmentId(), id,
                            this);
    editor.exec();
    showList();
}

void DwPrListForm::print()
{
    const qint64 id = currentId();
    if (id == 0)
        return;
    // The requisition is on the data-centre server, so the report prints
    // there too (its template and rows); the unit's database does not hold it.
    reports::ReportPrinting printing(*links_.dw, *links_.local, *links_.ui, true, this);
    if (links_.scriptHost)
        printing.setScriptHost(*links_.scriptHost);
    // The id is the report's single value and is passed as text, so requisition 57 goes as "57".
    printing.printWithValues(DwPrList::kReportName, {QString::number(id)});
}

}  // namespace orvane
