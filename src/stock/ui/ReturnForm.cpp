/*
 * Lists the lines waiting to be returned from a sub-stock and hands the chosen one to a callback
 * given by the caller. The records belong to list_, and the grid only displays them. Choosing does
 * not close the dialog, so the callback can run several times in one session, even for the same
 * line.
 */
#include "stock/ui/ReturnForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/RecordSetGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

ReturnForm::ReturnForm(DataSource& source, UiServices& ui, Choose choose, QWidget* parent)
    : QDialog(parent),
      list_(source),
      choose_(std::move(choose)),
      department_(new QComboBox(this)),
      showAll_(new QCheckBox(QStringLiteral("แสดงทั้งหมด"), this))
{
    setWindowTitle(QStringLiteral("รายการรอคืน"));
    // The department names go in first because the query on the next line filters by the selected
    // one. Its false matches the box for showing all, which starts clear.
    department_->addItems(list_.departmentNames());
    list_.show(department_->currentText(), false);
    grid_ = new RecordSetGrid(
        list_.rows(),
        {GridColumn::field(QStringLiteral("คืนจากคลังย่อย"), QStringLiteral("department_name")),
         GridColumn::field(QStringLiteral("รายการ"), QStringLiteral("name")).width(40),
         GridColumn::field(QStringLiteral("ราคาต่อหน่วย"), QStringLiteral("in_price"))
             .format(QStringLiteral(",0.00;-,0.00")),
         GridColumn::field(QStringLiteral("จำนวนคืน(หน่วยย่อย)"), QStringLiteral("qty_out"))
             .format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("Lot No."), QStringLiteral("lot_no"))},
        this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("รายการรอคืน"), this));
    auto* row = new QHBoxLayout;
    auto* show = new QPushButton(QStringLiteral("แสดง"), this);
    row->addWidget(new QLabel(QStringLiteral("คืนจากคลังย่อย"), this));
    row->addWidget(department_, 1);
    row->addWidget(showAll_);
    row->addWidget(show);
    layout->addLayout(row);
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    auto* take = new QPushButton(QStringLiteral("เลือก"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addStretch();
    buttons->addWidget(take);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(900, 500);

    // Changing the department or the box does not query by itself. The new choice takes effect
    // when the show button is pressed.
    connect(show, &QPushButton::clicked, this, guarded(ui, [this] { showList(); }));
    connect(take, &QPushButton::clicked, this, guarded(ui, [this] { chooseCurrent(); }));
    connect(grid_, &RecordSetGrid::rowActivated, this, guarded(ui, [this] { chooseCurrent(); }));
    // Closing accepts the dialog, so its result does not tell whether a line was chosen. Only the
    // callback does.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void ReturnForm::showList()
{
    list_.show(department_->currentText(), showAll_->isChecked());
    grid_->reload();
}

// Moves the record set to the grid's row before the call, so the callback can read fields of the
// current record without knowing the row number. The callback must hold a function, since calling
// an empty std::function throws. It receives a reference to the list's own records, which the next
// showList refills.
void ReturnForm::chooseCurrent()
{
    RecordSet& rows = list_.rows();
    if (rows.isEmpty() || grid_->currentRow() < 0)
        return;
    rows.moveTo(grid_->currentRow());
    choose_(rows);
}

}  // namespace orvane
