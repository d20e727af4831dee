#include "substock/ui/SelectProductInSubStockForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/RecordSetGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

SelectProductInSubStockForm::SelectProductInSubStockForm(DataSource& source, UiServices& ui,
                                                         qint64 departmentId, QWidget* parent)
    : QDialog(parent), select_(source), departmentId_(departmentId), keyword_(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("เลือกรายการจ่าย"));
    select_.search(departmentId_, {});
    grid_ = new RecordSetGrid(
        select_.rows(),
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("รายการสินค้า"), QStringLiteral("name")).width(40),
         GridColumn::field(QStringLiteral("Lot No"), QStringLiteral("lot_no")),
         GridColumn::field(QStringLiteral("คงเหลือ"), QStringLiteral("qty_balance"))
             .format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("ราคาครั้งหลังสุด"), QStringLiteral("last_price"))
             .format(QStringLiteral(",0.00;-,0.00")),
         GridColumn::field(QStringLiteral("หมดอายุ"), QStringLiteral("expire_date")),
         GridColumn::field(QStringLiteral("ds_stockin_detail_id"), QStringLiteral("ds_stockin_detail_id"))
             .hidden()},
        this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("เลือกรายการจ่าย"), this));
    auto* searchRow = new QHBoxLayout;
    auto* show = new QPushButton(QStringLiteral("แสดง"), this);
    searchRow->addWidget(new QLabel(QStringLiteral("คำค้น"), this));
    searchRow->addWidget(keyword_, 1);
    searchRow->addWidget(show);
    layout->addLayout(searchRow);
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    auto* choose = new QPushButton(QStringLiteral("เลือก"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addStretch();
    buttons->addWidget(choose);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(1000, 560);

    connect(keyword_, &QLineEdit::textChanged, this, guarded(ui, [this] { search(); }));
    connect(show, &QPushButton::clicked, this, guarded(ui, [this] { search(); }));
    connect(grid_, &RecordSetGrid::rowActivated, this, &QDialog::accept);
    connect(choose, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void SelectProductInSubStockForm::search()
{
    select_.search(departmentId_, keyword_->text());
    grid_->reload();
}

const RecordSet& SelectProductInSubStockForm::rows()
{
    RecordSet& rows = select_.rows();
    if (!rows.isEmpty())
        rows.moveTo(std::clamp(grid_->currentRow(), 0, rows.rowCount() - 1));
    return rows;
}

}  // namespace orvane
