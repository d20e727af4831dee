/*
 * Keeps one issue line's unit price in step between a spin box and the editor object. Typing goes
 * straight into the editor, the receipt-price button changes the editor first and the box after
 * it, and only the save button calls save().
 */
#include "online/ui/DWSubStockOutEditPriceForm.h"

#include "core/ui/ErrorGuard.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace orvane {

DWSubStockOutEditPriceForm::DWSubStockOutEditPriceForm(DataSource& dw, UiServices& ui, qint64 lineId,
                                                       QWidget* parent)
    : QDialog(parent), editor_(dw), price_(new QDoubleSpinBox(this))
{
    setWindowTitle(QStringLiteral("แก้ไขราคาจ่าย"));
    editor_.open(lineId);
    // Range and decimals come before the value: with the spin box defaults, 150.1234 would be
    // clamped to 99.99. The value is also set before valueChanged is connected, so filling the box
    // does not call setPrice().
    price_->setRange(0, 1e9);
    price_->setDecimals(4);
    price_->setValue(editor_.price());
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("ราคาจ่ายต่อหน่วย"), price_);
    auto* buttons = new QHBoxLayout;
    auto* take = new QPushButton(QStringLiteral("ดึงจากราคารับเข้า"), this);
    auto* save = new QPushButton(QStringLiteral("บันทึก"), this);
    buttons->addWidget(take);
    buttons->addStretch();
    buttons->addWidget(save);
    layout->addRow(buttons);
    connect(price_, &QDoubleSpinBox::valueChanged, this, [this](double v) { editor_.setPrice(v); });
    connect(take, &QPushButton::clicked, this, guarded(ui, [this] {
                editor_.takeReceiptPrice();
                price_->setValue(editor_.price());
            }));
    connect(save, &QPushButton::clicked, this, guarded(ui, [this] {
                // An exception from save() skips accept(), so the dialog then stays open.
                editor_.save();
                accept();
            }));
}

}  // namespace orvane
