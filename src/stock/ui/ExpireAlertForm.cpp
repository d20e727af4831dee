/*
 * Shows two linked grids: items with lots that expire within a number of months, and the lots of
 * one chosen item. The grids are built over the members items_ and lots_, so a refresh assigns new
 * rows to the member and then calls reload(). The constructor loads the first list itself; after
 * that the buttons and row activation drive showList() and showLots().
 */
#include "stock/ui/ExpireAlertForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/RecordSetGrid.h"
#include "core/ui/WindowHost.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvane {

ExpireAlertForm::ExpireAlertForm(DataSource& source, UiServices& ui, int months, QWidget* parent)
    : QWidget(parent), alert_(source), months_(new QSpinBox(this))
{
    setWindowTitle(QStringLiteral("สินค้าหมดอายุ"));
    // Closing deletes the form, so it must be created with new, and a pointer to it must not be
    // used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    // The range has to be set before the value. A QSpinBox starts with 0 to 99, so a value of 110
    // set first would be cut to 99.
    months_->setRange(0, 120);
    months_->setValue(months);
    // Loaded before the grid is built, so the form opens with its rows. An error here leaves
    // through the constructor, as guarded() wraps only the later actions.
    items_ = alert_.items(months);
    itemsGrid_ = new RecordSetGrid(
        items_,
        {GridColumn::field(QStringLiteral("รายการไกล้หมดอายุ"), QStringLiteral("name")).width(50),
         GridColumn::field(QStringLiteral("จำนวน(รายการ)"), QStringLiteral("lots"))
             .format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("หมดอายุแล้ว"), QStringLiteral("expired"))
             .format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("หมดอายุเร็วที่สุด"), QStringLiteral("first_expiry"))},
        this);
    // lots_ is still empty here, so this grid has no rows until showLots() runs. Its expired
    // column is a "Y" flag drawn as an icon, while the items' column of the same name is formatted
    // as a number.
    lotsGrid_ = new RecordSetGrid(
        lots_,
        {GridColumn::field(QStringLiteral("คลัง"), QStringLiteral("warehouse_name")).width(24),
         GridColumn::field(QStringLiteral("Lot No."), QStringLiteral("lot_no")),
         GridColumn::field(QStringLiteral("วันหมดอายุ"), QStringLiteral("expire_date")),
         GridColumn::field(QStringLiteral("คงเหลือ"), QStringLiteral("balance")).format(QStringLiteral(",0")),
         GridColumn::iconWhenY(QStringLiteral("หมดอายุแล้ว"), QStringLiteral("expired"))},
        this);
    itemsGrid_->setObjectName(QStringLiteral("items"));
    lotsGrid_->setObjectName(QStringLiteral("lots"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("สินค้าหมด"), this));
    auto* row = new QHBoxLayout;
    auto* show = new QPushButton(QStringLiteral("แสดง"), this);
    row->addWidget(new QLabel(QStringLiteral("หมดอายุภายใน"), this));
    row->addWidget(months_);
    row->addWidget(new QLabel(QStringLiteral("เดือน (รวมที่หมดอายุแล้ว)"), this));
    row->addWidget(show);
    row->addStretch();
    layout->addLayout(row);
    // Stretch factors of 2 here and 1 for the lots' group give the items about two thirds of the
    // spare height.
    layout->addWidget(itemsGrid_, 2);
    auto* lotsGroup = new QGroupBox(QStringLiteral("Lot ของรายการที่เลือก"), this);
    auto* lotsLayout = new QVBoxLayout(lotsGroup);
    lotsLayout->addWidget(lotsGrid_);
    layout->addWidget(lotsGroup, 1);
    auto* buttons = new QHBoxLayout;
    auto* view = new QPushButton(QStringLiteral("ดู"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addWidget(view);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(1000, 680);

    connect(show, &QPushButton::clicked, this, guarded(ui, [this] { showList(); }));
    connect(view, &QPushButton::clicked, this, guarded(ui, [this] { showLots(); }));
    // Activating a row does the same as the view button.
    connect(itemsGrid_, &RecordSetGrid::rowActivated, this, guarded(ui, [this] { showLots(); }));
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
}

void ExpireAlertForm::showList()
{
    items_ = alert_.items(months_->value());
    itemsGrid_->reload();
    // The lots shown belong to a row of the former list, so they are emptied along with it;
    // otherwise they would stand under items they may not belong to.
    lots_ = RecordSet();
    lotsGrid_->reload();
}

void ExpireAlertForm::showLots()
{
    // Returns without a change when no row is current or the index lies beyond the loaded items,
    // as valueAt() below needs an existing row.
    const int row = itemsGrid_->currentRow();
    if (row < 0 || row >= items_.rowCount())
        return;
    // The item is found by its icode, and the months are read from the spin box at each call.
    lots_ = alert_.lots(items_.valueAt(row, items_.fieldIndex(u"icode")).toString(), months_->value());
    lotsGrid_->reload();
}

}  // namespace orvane
