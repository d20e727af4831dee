/*
 * Shows the waiting requisitions, and for the current one the lines asked for beside a proposal of
 * lots to issue. Control runs down a chain: showPending() rereads the requisitions and calls
 * choose(), which loads both lower grids and calls refreshShortages(). Editing a proposed quantity
 * enters the chain at that last step. Issuing yields an id that is remembered for printing again,
 * after which the chain starts from the top.
 */
#include "online/ui/DwHospitalRequisitionForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/GridModel.h"
#include "core/ui/RecordSetGrid.h"
#include "core/ui/WindowHost.h"
#include "reports/ui/ReportPrinting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace orvane {

// The desk is built from links_, which must be initialised before it, with dw, session and ui not
// null. local is needed once something is printed, and scriptHost may be null.
DwHospitalRequisitionForm::DwHospitalRequisitionForm(Links links, QWidget* parent)
    : QWidget(parent),
      links_(std::move(links)),
      desk_(*links_.dw, *links_.session, *links_.ui),
      shortages_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("ใบเบิกจากหน่วยบริการ"));
    setAttribute(Qt::WA_DeleteOnClose);
    requisitions_ = new RecordSetGrid(
        desk_.requisitions(),
        {GridColumn::rowNumber(),
         GridColumn::iconWhenY(QStringLiteral("ยืนยันรับใบเบิก"), QStringLiteral("accept_yn")),
         GridColumn::field(QStringLiteral("หน่วยงานที่เบิก"), QStringLiteral("department_name")).width(28),
         GridColumn::field(QStringLiteral("เบิกจากคลัง"), QStringLiteral("warehouse_name")),
         GridColumn::field(QStringLiteral("เลขใบเบิก"), QStringLiteral("ds_doc_no")),
         GridColumn::field(QStringLiteral("วันที่ขอเบิก"), QStringLiteral("ds_subrequisition_date")),
         GridColumn::field(QStringLiteral("วันที่ต้องการสินค้า"), QStringLiteral("ds_use_date")),
         GridColumn::field(QStringLiteral("ผู้ยืนยันเบิก"), QStringLiteral("staff_approve")),
         GridColumn::field(QStringLiteral("ผู้รับใบเบิก"), QStringLiteral("accept_staff"))},
        this);
    asked_ = new RecordSetGrid(
        desk_.asked(),
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("รายการสินค้าที่ต้องการ"), QStringLiteral("product_name")).width(40),
         GridColumn::field(QStringLiteral("จำนวนเบิก"), QStringLiteral("qty_in")).format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("จ่าย"), QStringLiteral("issued")).format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("ขาด"), QStringLiteral("short")).format(QStringLiteral(",0"))},
        this);
    // The issued quantity is the only editable column, so edits in this grid concern that figure
    // alone.
    proposal_ = new RecordSetGrid(
        desk_.proposal(),
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("รายการ"), QStringLiteral("product_name")).width(40),
         GridColumn::field(QStringLiteral("Lot"), QStringLiteral("lot_no")),
         GridColumn::field(QStringLiteral("วันหมดอายุ"), QStringLiteral("expire_date")),
         GridColumn::field(QStringLiteral("คงเหลือใน Lot"), QStringLiteral("available"))
             .format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("จำนวนจ่าย"), QStringLiteral("qty_out"))
             .format(QStringLiteral(",0"))
             .editable(),
         GridColumn::field(QStringLiteral("ราคาทุน"), QStringLiteral("price"))
             .format(QStringLiteral(",0.00;-,0.00"))},
        this);
    requisitions_->setObjectName(QStringLiteral("requisitions"));
    asked_->setObjectName(QStringLiteral("asked"));
    proposal_->setObjectName(QStringLiteral("proposal"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("ใบเบิกจากหน่วยบริการ รอจ่าย"), this));
    auto* split = new QSplitter(Qt::Vertical, this);
    // Goes in first and so has index 0 for the stretch factors; the splitter with the two lower
    // grids has index 1.
    split->addWidget(requisitions_);
    auto* lines = new QSplitter(Qt::Horizontal, split);
    lines->addWidget(asked_);
    lines->addWidget(proposal_);
    split->addWidget(lines);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    lines->setStretchFactor(0, 2);
    lines->setStretchFactor(1, 3);
    layout->addWidget(split, 1);
    shortages_->setObjectName(QStringLiteral("shortages"));
    shortages_->setStyleSheet(QStringLiteral("color: #b00020"));
    layout->addWidget(shortages_);

    auto* buttons = new QHBoxLayout;
    auto* show = new QPushButton(QStringLiteral("แสดง"), this);
    auto* accept = new QPushButton(QStringLiteral("รับใบเบิก"), this);
    auto* issue = new QPushButton(QStringLiteral("จ่ายตามใบเบิก"), this);
    auto* print = new QPushButton(QStringLiteral("พิมพ์ใบจ่าย"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    for (QPushButton* b : {show, accept, issue, print})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(1200, 720);

    UiServices& ui = *links_.ui;
    connect(show, &QPushButton::clicked, this, guarded(ui, [this] { showPending(); }));
    connect(requisitions_, &RecordSetGrid::currentRowChanged, this, guarded(ui, [this] { choose(); }));
    // An edit reloads the asked lines and the shortage text but not the proposal, so the grid
    // being edited is not reset during its own signal.
    connect(proposal_->model(), &GridModel::recordsEdited, this, [this] { refreshShortages(); });
    connect(accept, &QPushButton::clicked, this, guarded(ui, [this] {
                // A false result leaves the list and the current row untouched.
                if (desk_.accept())
                    showPending();
            }));
    // The local buttons issue and print hide the methods of the same names, hence the explicit
    // this. lastIssue_ is read at each click, not when the connection is made.
    connect(issue, &QPushButton::clicked, this, guarded(ui, [this] { this->issue(); }));
    connect(print, &QPushButton::clicked, this, guarded(ui, [this] { this->print(lastIssue_); }));
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
    // This first load runs outside guarded(), so an exception from it leaves the constructor.
    showPending();
}

// Gives 0 without a usable row, including a grid row beyond the end of a list that has just become
// shorter.
qint64 DwHospitalRequisitionForm::currentId()
{
    const RecordSet& rows = desk_.requisitions();
    const int row = requisitions_->currentRow();
    if (row < 0 || row >= rows.rowCount())
        return 0;
    return rows.valueAt(row, rows.requireField(u"ds_subrequisition_id")).toLongLong();
}

void DwHospitalRequisitionForm::showPending()
{
    desk_.showPending();
    requisitions_->reload();
    // The first row becomes current after every reread: accepting the third requisition moves the
    // selection back to the top. An empty list has no row to set.
    if (!desk_.requisitions().isEmpty())
        requisitions_->setCurrentRow(0);
    // Called even when the list is empty. currentId() is then 0, and the lower grids are reloaded
    // for that instead of keeping the previous requisition's lines.
    choose();
}

void DwHospitalRequisitionForm::choose()
{
    // The desk has to switch to the requisition before the grids reload, and the shortages come
    // last because they are worked out from its lines.
    desk_.choose(currentId());
    asked_->reload();
    proposal_->reload();
    refreshShortages();
}

void DwHospitalRequisitionForm::refreshShortages()
{
    // The figures are recalculated first, as both the grid and the text below read them from the
    // asked lines.
    desk_.refreshShortages();
    asked_->reload();
    QStringList shortages;
    const RecordSet& asked = desk_.asked();
    // Only lines with a positive shortage are named. Of two lines short by 0 and 1200, just the
    // second appears, and %L2 writes its figure with the locale's digit grouping.
    for (int r = 0; r < asked.rowCount(); ++r)
        if (const int missing = asked.valueAt(r, asked.requireField(u"short")).toInt(); missing > 0)
            shortages << QStringLiteral("%1 ขาด %L2")
                             .arg(asked.valueAt(r, asked.requireField(u"product_name")).toString())
                             .arg(missing);
    // With nothing short the label is emptied, which also clears the text left by an earlier
    // requisition.
    shortages_->setText(shortages.isEmpty()
                            ? QString()
                            : QStringLiteral("ของไม่พอจ่าย: ") + shortages.join(QStringLiteral(", ")));
}

void DwHospitalRequisitionForm::issue()
{
    const qint64 issued = desk_.issue();
    // Zero means that nothing was issued: the list stays, and lastIssue_ keeps the id of the
    // earlier issue for the print button.
    if (issued == 0)
        return;
    // Remembered before the reread and the printing, so if either of them throws, the print button
    // can still print this issue.
    lastIssue_ = issued;
    showPending();
    print(issued);
}

void DwHospitalRequisitionForm::print(qint64 stockoutId)
{
    // Reached with 0 when the print button is pressed before anything has been issued in this
    // window.
    if (stockoutId == 0) {
        links_.ui->message(QStringLiteral("ยังไม่มีใบจ่ายที่จะพิมพ์"));
        return;
    }
    // The issue is on the data-centre server: its template and rows print there.
    reports::ReportPrinting printing(*links_.dw, *links_.local, *links_.ui, true, this);
    // The script host is optional, but it has to be set before printWithValues() runs the report.
    if (links_.scriptHost)
        printing.setScriptHost(*links_.scriptHost);
    printing.printWithValues(DwHospitalRequisition::kReportName, {QString::number(stockoutId)});
}

}  // namespace orvane
