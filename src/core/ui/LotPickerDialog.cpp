/*
 * Runs the search window that lets the user choose one row of a record set. A subclass constructs
 * it, fills its rows and calls build(), which lays out the widgets and wires them. From then on a
 * changed keyword, a toggled option or the show button leads to searchAgain(), where the subclass
 * refills the same rows and the grid is reloaded. After the dialog is accepted the caller uses
 * rows(), which moves the record set's cursor to the chosen row.
 */
#include "core/ui/LotPickerDialog.h"

#include "core/data/RecordSet.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/RecordSetGrid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

LotPickerDialog::LotPickerDialog(UiServices& ui, QWidget* parent)
    : QDialog(parent), ui_(ui), keyword_(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("เลือกรายการจ่าย"));
}

// To be called once, before the dialog is shown or rows() is used, because the grid and the rows
// pointer are null until then. The record set is borrowed: the subclass must keep it alive, and
// refill this same object in search().
void LotPickerDialog::build(RecordSet& rows, QVector<GridColumn> columns,
                            std::initializer_list<QCheckBox*> options, Close close)
{
    rows_ = &rows;
    grid_ = new RecordSetGrid(rows, std::move(columns), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("เลือกรายการจ่าย"), this));
    auto* searchRow = new QHBoxLayout;
    auto* show = new QPushButton(QStringLiteral("แสดง"), this);
    searchRow->addWidget(new QLabel(QStringLiteral("คำค้น"), this));
    searchRow->addWidget(keyword_, 1);
    for (QCheckBox* option : options)
        searchRow->addWidget(option);
    searchRow->addWidget(show);
    layout->addLayout(searchRow);
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    auto* choose = new QPushButton(QStringLiteral("เลือก"), this);
    auto* closeButton = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addStretch();
    buttons->addWidget(choose);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    resize(1100, 600);

    connect(keyword_, &QLineEdit::textChanged, this, guarded(ui_, [this] { searchAgain(); }));
    connect(show, &QPushButton::clicked, this, guarded(ui_, [this] { searchAgain(); }));
    // The handlers capture only the dialog and not the option list, whose storage does not outlast
    // this call.
    for (QCheckBox* option : options)
        connect(option, &QCheckBox::toggled, this, guarded(ui_, [this] { searchAgain(); }));
    connect(grid_, &RecordSetGrid::rowActivated, this, &QDialog::accept);
    connect(choose, &QPushButton::clicked, this, &QDialog::accept);
    // Closing with Accepts gives the caller the same result as choosing, so the current row counts
    // as chosen then too.
    connect(closeButton, &QPushButton::clicked, this,
            close == Close::Accepts ? &QDialog::accept : &QDialog::reject);
}

QString LotPickerDialog::keyword() const
{
    return keyword_->text();
}

void LotPickerDialog::searchAgain()
{
    // The search changes the record set behind the grid, so the reload must follow it; otherwise
    // the grid would go on showing the former rows.
    search();
    grid_->reload();
}

const RecordSet& LotPickerDialog::rows()
{
    // The grid's row is clamped into the record set. With 3 rows, a current row of -1 (none)
    // becomes 0 and a 5 becomes 2. An empty set has no row to move to and is returned as it is, so
    // callers must check for that.
    if (!rows_->isEmpty())
        rows_->moveTo(std::clamp(grid_->currentRow(), 0, rows_->rowCount() - 1));
    return *rows_;
}

}  // namespace orvane
