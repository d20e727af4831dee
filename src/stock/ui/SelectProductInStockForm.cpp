#include "stock/ui/SelectProductInStockForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/RecordSetGrid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

SelectProductInStockForm::SelectProductInStockForm(DataSource& source, UiServices& ui, qint64 store,
                                                   QWidget* parent)
    : QDialog(parent),
      select_(source),
      store_(store),
      keyword_(new QLineEdit(this)),
      outStock_(new QCheckBox(QStringLiteral("แสดงรายการที่หมด"), this)),
      cancelled_(new QCheckBox(QStringLiteral("แสดงรายการทั้งหมดรวมยกเลิก"), this))
{
    setWindowTitle(QStringLiteral("เลือกรายการจ่าย"));
    select_.search(store_, {}, false, false);
    const QString money = QStringLiteral(",0.00;-,0.00");
    grid_ = new RecordSetGrid(
        select_.rows(),
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("รายการสินค้า"), QStringLiteral("name")).width(40),
         GridColumn::field(QStringLiteral("Lot No"), QStringLiteral("lot_no")),
         GridColumn::field(QStringLiteral("คงเหลือ"), QStringLiteral("qty_balance"))
             .format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("เหลือรวม"), QStringLiteral("balance")).format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("ราคาครั้งหลังสุด"), QStringLiteral("last_price")).format(money),
         GridColumn::field(QStringLiteral("หมดอายุ"), QStringLiteral("expire_date")),
         GridColumn::iconWhenY(QStringLiteral("หมดอายุก่อน"), QStringLiteral("first_expiry")),
         GridColumn::field(QString(), QStringLiteral("ds_stockin_detail_id")).hidden()},
        this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("เลือกรายการจ่าย"), this));
    auto* searchRow = new QHBoxLayout;
    auto* show = new QPushButton(QStringLiteral("แสดง"), this);
    searchRow->addWidget(new QLabel(QStringLiteral("คำค้น"), this));
    searchRow->addWidget(keyword_, 1);
    searchRow->addWidget(outStock_);
    searchRow->addWidget(cancelled_);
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
    resize(1100, 600);

    connect(keyword_, &QLineEdit::textChanged, this, guarded(ui, [this] { search(); }));
    connect(show, &QPushButton::clicked, this, guarded(ui, [this] { search(); }));
    connect(outStock_, &QCheckBox::toggled, this, guarded(ui, [this] { search(); }));
    connect(cancelled_, &QCheckBox::toggled, this, guarded(ui, [this] { search(); }));
    connect(grid_, &RecordSetGrid::rowActivated, this, &QDialog::accept);
    connect(choose, &QPushButton::clicked, this, &QDialog::accept);
    // The caller takes the current row however the picker closes.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void SelectProductInStockForm::setIncludeEmpty(bool on)
{
    outStock_->setChecked(on);
}

void SelectProductInStockForm::search()
{
    select_.search(store_, keyword_->text(), outStock_->isChecked(), cancelled_->isChecked());
    grid_->reload();
}

const RecordSet& SelectProductInStockForm::rows()
{
    RecordSet& rows = select_.rows();
    if (!rows.isEmpty())
        rows.moveTo(std::clamp(grid_->currentRow(), 0, rows.rowCount() - 1));
    return rows;
}

}  // namespace orvane
