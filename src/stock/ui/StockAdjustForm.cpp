/*
 * Adjusts the balance of a single lot to a target the user enters. A StockAdjust editor holds the
 * lot, the date and the computed quantities, while the widgets pass input to it and show its
 * results. openLot is the one place that loads a lot, both for the id given to the constructor and
 * for one picked later. Each change of the target goes through setTarget, which updates the editor
 * before showResult reads the figures back. Saving accepts the dialog if the editor succeeds.
 */
#include "stock/ui/StockAdjustForm.h"

#include "core/ui/BuddhistDateEdit.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/LookupCombo.h"
#include "core/ui/RecordSetGrid.h"
#include "stock/ui/SelectProductInStockForm.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvane {

StockAdjustForm::StockAdjustForm(DataSource& source, const SessionState& session, UiServices& ui,
                                 qint64 lotId, QWidget* parent)
    : QDialog(parent),
      source_(source),
      ui_(ui),
      editor_(source, session, ui),
      store_(new LookupCombo(this)),
      lotGroup_(new QGroupBox(QStringLiteral("สินค้า"), this)),
      name_(new QLabel(this)),
      icode_(new QLabel(this)),
      lotNo_(new QLabel(this)),
      lotId_(new QLabel(this)),
      lotBalance_(new QLabel(this)),
      itemBalance_(new QLabel(this)),
      target_(new QSpinBox(this)),
      date_(new BuddhistDateEdit(this, BuddhistDateEdit::Mode::DateTime)),
      qtyIn_(new QLabel(this)),
      qtyOut_(new QLabel(this)),
      newBalance_(new QLabel(this)),
      newLotBalance_(new QLabel(this)),
      save_(new QPushButton(QStringLiteral("บันทึกการปรับ"), this))
{
    setWindowTitle(QStringLiteral("ปรับยอด"));
    lines_ = new RecordSetGrid(
        editor_.lines(),
        {GridColumn::field(QStringLiteral("คลัง"), QStringLiteral("warehouse_name")),
         GridColumn::field(QStringLiteral("ประเภท"), QStringLiteral("inv_type")),
         GridColumn::field(QStringLiteral("วันที่"), QStringLiteral("inv_datetime")),
         GridColumn::field(QStringLiteral("เข้า"), QStringLiteral("qty_in")).format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("ออก"), QStringLiteral("qty_out")).format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("คงเหลือ"), QStringLiteral("balance")).format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("คงเหลือแยกครั้ง"), QStringLiteral("balance_bylot"))
             .format(QStringLiteral(",0"))},
        this);
    // Lists the warehouses by name and uses warehouse_id as the key, which chooseLot later reads
    // back as the store to pick from.
    store_->setItems(source.getDataSet(QStringLiteral(
                         "select warehouse_id, warehouse_name from stock_warehouse order by warehouse_name")),
                     QStringLiteral("warehouse_id"), QStringLiteral("warehouse_name"));
    // The default range of a QSpinBox is 0 to 99, which would cut off ordinary balances. Negative
    // targets are allowed as well.
    target_->setRange(-999999, 9999999);
    name_->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("ปรับยอด"), this));
    auto* chooser = new QHBoxLayout;
    auto* pick = new QPushButton(QStringLiteral("เลือกสินค้า"), this);
    chooser->addWidget(new QLabel(QStringLiteral("คลัง"), this));
    chooser->addWidget(store_, 1);
    chooser->addWidget(pick);
    layout->addLayout(chooser);
    auto* form = new QFormLayout(lotGroup_);
    form->addRow(QStringLiteral("สินค้า"), name_);
    form->addRow(QStringLiteral("รหัส"), icode_);
    form->addRow(QStringLiteral("Lot No."), lotNo_);
    form->addRow(QStringLiteral("ds_stockin_detail_id"), lotId_);
    form->addRow(QStringLiteral("คงเหลือแยก Lot"), lotBalance_);
    form->addRow(QStringLiteral("คงเหลือทั้งหมด"), itemBalance_);
    form->addRow(QStringLiteral("ปรับเป็น"), target_);
    form->addRow(QStringLiteral("วันที่ปรับ"), date_);
    form->addRow(QStringLiteral("รับเข้า"), qtyIn_);
    form->addRow(QStringLiteral("จ่ายออก"), qtyOut_);
    form->addRow(QStringLiteral("คงเหลือทั้งหมดหลังปรับ"), newBalance_);
    form->addRow(QStringLiteral("คงเหลือแยก Lot หลังปรับ"), newLotBalance_);
    lotGroup_->setMinimumWidth(420);
    auto* body = new QHBoxLayout;
    body->addWidget(lotGroup_);
    body->addWidget(lines_, 1);
    layout->addLayout(body, 1);
    auto* buttons = new QHBoxLayout;
    auto* compute = new QPushButton(QStringLiteral("คำนวณ"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addWidget(compute);
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(1150, 560);
    // Called before the connections are made, so filling the boxes for the first lot does not send
    // values back to the editor.
    openLot(lotId);

    connect(pick, &QPushButton::clicked, this, guarded(ui, [this] { chooseLot(); }));
    connect(target_, &QSpinBox::valueChanged, this, [this](int v) { setTarget(v); });
    // Applies the number already in the box again. This refreshes the results even though
    // valueChanged does not fire for an unchanged value.
    connect(compute, &QPushButton::clicked, this, [this] { setTarget(target_->value()); });
    connect(date_, &BuddhistDateEdit::dateTimeChanged, this,
            [this](const QDateTime& when) { editor_.setWhen(when); });
    // If the save returns false the dialog stays open and keeps the lot and the target for another
    // try.
    connect(save_, &QPushButton::clicked, this, guarded(ui, [this] {
                if (editor_.save())
                    accept();
            }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// The date box is a child widget, so it is destroyed by the base class after editor_ is already
// gone. A date signal sent during that time would run the lambda on a dead editor, hence the
// disconnect while the members still exist.
StockAdjustForm::~StockAdjustForm()
{
    disconnect(date_, nullptr, this, nullptr);
}

// Shows a lot, or a prompt to choose one when the id is not positive or the editor cannot open it.
// In that case the lot group and the save button are disabled, so nothing can be entered or saved
// until a lot is picked.
void StockAdjustForm::openLot(qint64 lotId)
{
    const bool open = lotId > 0 && editor_.open(lotId);
    lotGroup_->setEnabled(open);
    save_->setEnabled(open);
    lines_->reload();
    // The combo follows the store of the opened lot, so the next pick starts from that same store.
    if (open)
        store_->setCurrentKey(editor_.store());
    name_->setText(open ? editor_.itemName() : QStringLiteral("กรุณาเลือกคลังและสินค้า (Lot) ที่จะปรับยอด"));
    icode_->setText(editor_.icode());
    lotNo_->setText(editor_.lotNo());
    lotId_->setText(open ? QString::number(editor_.lotId()) : QString());
    lotBalance_->setText(QString::number(editor_.lotBalance()));
    itemBalance_->setText(QString::number(editor_.itemBalance()));
    date_->setDateTime(open ? editor_.when() : QDateTime::currentDateTime());
    // Setting the value would otherwise fire valueChanged and push the number back into the editor
    // through setTarget. The blocker lasts until the method returns, so showResult has to be
    // called by hand.
    const QSignalBlocker block(target_);
    target_->setValue(editor_.target());
    showResult();
}

// Needs a selected store, because the picker lists the lots of one store only. Leaving the picker
// without accepting, or with an empty list, keeps the lot that is already open.
void StockAdjustForm::chooseLot()
{
    const qint64 store = store_->currentKey().toLongLong();
    if (store <= 0)
        return;
    SelectProductInStockForm picker(source_, ui_, store, this);
    // Lots that have run out are included, because a lot at zero may be just the one whose balance
    // has to be raised.
    picker.setIncludeEmpty(true);
    if (picker.exec() != QDialog::Accepted)
        return;
    const RecordSet& rows = picker.rows();
    if (!rows.isEmpty())
        openLot(rows.value(u"ds_stockin_detail_id").toLongLong());
}

// The editor receives the target first, since showResult reads figures derived from it. A call
// from the spin box already has the same number in the box, say 12 and 12, so the inner step is
// skipped. For any other caller the box is brought into line with its signals blocked, which keeps
// this method from being entered a second time.
void StockAdjustForm::setTarget(int target)
{
    editor_.setTarget(target);
    if (target_->value() != target) {
        const QSignalBlocker block(target_);
        target_->setValue(target);
    }
    showResult();
}

// Computes nothing itself: the incoming and outgoing quantities and both new balances come from
// the editor. It therefore has to run after each change to the editor's lot or target, or the
// labels would show old figures.
void StockAdjustForm::showResult()
{
    qtyIn_->setText(QString::number(editor_.qtyIn()));
    qtyOut_->setText(QString::number(editor_.qtyOut()));
    newBalance_->setText(QString::number(editor_.newItemBalance()));
    newLotBalance_->setText(QString::number(editor_.newLotBalance()));
}

}  // namespace orvane
