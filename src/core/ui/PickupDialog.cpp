#include "core/ui/PickupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

PickupDialog::PickupDialog(const QString& caption, const QStringList& items, QWidget* parent)
    : QDialog(parent), list_(new QComboBox(this))
{
    setWindowTitle(caption.isEmpty() ? QStringLiteral("กรุณาเลือกรายการ") : caption);
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral(" เลือกรายการ"), this);
    QFont big = header->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    header->setFont(big);
    layout->addWidget(header);
    layout->addWidget(new QLabel(QStringLiteral("เลือกรายการ"), this));
    list_->addItems(items);
    list_->setMinimumContentsLength(30);
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("ตกลง"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("ยกเลิก"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int PickupDialog::chosenIndex() const
{
    return list_->currentIndex();
}

}  // namespace orvane
