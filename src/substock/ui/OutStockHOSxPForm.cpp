/*
 * Shows one item's dispensing of a month with the lots it is charged to, and lets the user
 * distribute quantities over lots. The item, month and department are fixed when the dialog is
 * built. view_ holds the rows and does the distribution, while the grid only displays
 * view_.rows(). So each handler that reads or distributes changes view_ first and then calls
 * refresh() to bring the label and grid up to date.
 */
#include "substock/ui/OutStockHOSxPForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/RecordSetGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvane {

// grid_ has no value until the body creates it, so nothing before that point may call refresh().
// An exception from the first view_.show() leaves the constructor and has to be handled by whoever
// opens the dialog.
OutStockHOSxPForm::OutStockHOSxPForm(DataSource& source, UiServices& ui, QString icode, int buddhistYear,
                                     int month, qint64 departmentId, QWidget* parent)
    : QDialog(parent),
      view_(source),
      icode_(std::move(icode)),
      year_(buddhistYear),
      month_(month),
      departmentId_(departmentId),
      drugName_(new QLabel(this)),
      lotNoUse_(new QLineEdit(this)),
      lotNoValue_(new QSpinBox(this))
{
    setWindowTitle(QStringLiteral("รายการจ่าย HOSxP"));
    // Runs before the grid is created, so the grid starts on loaded rows and drugName() is ready
    // for the refresh() further down.
    view_.show(icode_, year_, month_, departmentId_);
    // Columns find their values by field name, not by position in the record set. Dispensed
    // quantity and balance are the two columns with a sum.
    grid_ = new RecordSetGrid(
        view_.rows(),
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("ผู้รับบริการ"), QStringLiteral("ptname")).width(26),
         GridColumn::field(QStringLiteral("จ่าย"), QStringLiteral("qty")).format(QStringLiteral(",0")).sum(),
         GridColumn::field(QStringLiteral("วัน-เวลา จ่าย"), QStringLiteral("rxdatetime")),
         GridColumn::field(QStringLiteral("Lot No ที่จ่าย (FIFO)"), QStringLiteral("lot_no")).width(18),
         GridColumn::field(QStringLiteral("มีอยู่"), QStringLiteral("balance"))
             .format(QStringLiteral(",0"))
             .sum(),
         GridColumn::field(QStringLiteral("Expire Date"), QStringLiteral("date_expire")),
         GridColumn::field(QStringLiteral("HN"), QStringLiteral("hn")),
         GridColumn::field(QStringLiteral("VN"), QStringLiteral("vn")),
         GridColumn::field(QStringLiteral("AN"), QStringLiteral("an")),
         GridColumn::field(QStringLiteral("Finance_number"), QStringLiteral("finance_number")),
         GridColumn::field(QStringLiteral("Staff"), QStringLiteral("staff")),
         GridColumn::field(QStringLiteral("Department_id"), QStringLiteral("stock_department_id"))},
        this);
    QFont bold = drugName_->font();
    bold.setBold(true);
    drugName_->setFont(bold);
    // A QSpinBox stops at 99 by default, so without this range a quantity such as 500 could not be
    // entered.
    lotNoValue_->setRange(0, 10000000);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("รายการจ่าย HOSxP"), this));
    layout->addWidget(drugName_);
    auto* group = new QGroupBox(QStringLiteral("รายการจ่ายจาก HOSxP"), this);
    (new QVBoxLayout(group))->addWidget(grid_);
    // The stretch of 1 gives the extra height of a larger window to the grid; the other parts keep
    // their own height.
    layout->addWidget(group, 1);
    auto* buttons = new QHBoxLayout;
    auto* show = new QPushButton(QStringLiteral("แสดง"), this);
    auto* all = new QPushButton(QStringLiteral("จ่ายให้"), this);
    auto* one = new QPushButton(QStringLiteral("จ่าย"), this);
    auto* first = new QPushButton(QStringLiteral("คำนวน StockCard"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addWidget(show);
    buttons->addWidget(all);
    buttons->addSpacing(16);
    buttons->addWidget(new QLabel(QStringLiteral("Lot No"), this));
    buttons->addWidget(lotNoUse_);
    buttons->addWidget(new QLabel(QStringLiteral("จำนวน"), this));
    buttons->addWidget(lotNoValue_);
    buttons->addWidget(one);
    buttons->addWidget(first);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(1200, 640);
    // The name label is empty until this call.
    refresh();

    connect(show, &QPushButton::clicked, this, guarded(ui, [this] { load(); }));
    connect(all, &QPushButton::clicked, this, guarded(ui, [this] {
                view_.distributeAll();
                refresh();
            }));
    // The lot text and the quantity go to distribute() just as entered, an empty text and 0
    // included.
    connect(one, &QPushButton::clicked, this, guarded(ui, [this] {
                view_.distribute(lotNoUse_->text(), lotNoValue_->value());
                refresh();
            }));
    // Puts the selection back on the first row together with restart(); the grid is not reloaded
    // here.
    connect(first, &QPushButton::clicked, this, [this] {
        view_.restart();
        grid_->setCurrentRow(0);
    });
    // Ends exec() with the rejected result; ProductSubListForm::showAllocation() does not look at
    // it.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Queries again with the keys kept from construction, as the dialog has no fields to change them.
void OutStockHOSxPForm::load()
{
    view_.show(icode_, year_, month_, departmentId_);
    refresh();
}

// Call it after every change to view_: the label holds a copy of the name and does not follow
// view_ by itself.
void OutStockHOSxPForm::refresh()
{
    drugName_->setText(view_.drugName());
    grid_->reload();
}

}  // namespace orvane
