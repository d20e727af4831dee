/*
 * Shows one lot's card lines and figures and lets the user set a new balance, with a second box
 * that helps work out the adjustment. The figures live in adjust_: each spin box writes its value
 * there, and showFigures() then copies the whole state back into the widgets. The lot has to be
 * opened before the grid is created, because the grid displays its lines. Saving closes the dialog
 * only when adjust_ reports success.
 */
#include "substock/ui/SubStockAdjustForm.h"

#include "core/ui/BuddhistDateEdit.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/RecordSetGrid.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvane {

SubStockAdjustForm::SubStockAdjustForm(SubStockLinks links, qint64 lotId, qint64 departmentId,
                                       QWidget* parent)
    : EditorDialog(*links.ui, parent),
      adjust_(*links.local, *links.session, *links.ui),
      date_(new BuddhistDateEdit(this, BuddhistDateEdit::Mode::DateTime)),
      newBalance_(new QSpinBox(this)),
      qtyIn_(new QLineEdit(this)),
      qtyOut_(new QLineEdit(this)),
      lotNo_(new QLineEdit(this)),
      lotBalance_(new QLineEdit(this)),
      itemBalance_(new QLineEdit(this)),
      trueStock_(new QSpinBox(this)),
      adjustValue_(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("ปรับยอด"));
    // open() comes before the grid and the date box are filled, since both read what it loads:
    // lotLines() here and when() further down.
    adjust_.open(lotId, departmentId);
    grid_ = new RecordSetGrid(
        adjust_.lotLines(),
        {GridColumn::rowNumber(), GridColumn::field(QStringLiteral("ประเภท"), QStringLiteral("inv_type")),
         GridColumn::field(QStringLiteral("วันที่"), QStringLiteral("inv_datetime")),
         GridColumn::field(QStringLiteral("ยกมา"), QStringLiteral("income")),
         GridColumn::field(QStringLiteral("เข้า"), QStringLiteral("qty_in")),
         GridColumn::field(QStringLiteral("ออก"), QStringLiteral("qty_out")),
         GridColumn::field(QStringLiteral("คงเหลือ"), QStringLiteral("balance")),
         GridColumn::field(QStringLiteral("Lot No."), QStringLiteral("lot_no")),
         GridColumn::field(QStringLiteral("ยกมาแยกครั้ง"), QStringLiteral("income_bylot")),
         GridColumn::field(QStringLiteral("คงเหลือแยกครั้ง"), QStringLiteral("balance_bylot"))},
        this);
    // These boxes only display figures held by adjust_; the user changes them indirectly through
    // the two spin boxes.
    for (QLineEdit* e : {qtyIn_, qtyOut_, lotNo_, lotBalance_, itemBalance_, adjustValue_})
        e->setReadOnly(true);
    // A QSpinBox starts with the range 0 to 99 and clamps setValue() to it, so a balance of 250
    // would show as 99 without the wider range. Negative balances are accepted too.
    newBalance_->setRange(-1000000, 100000000);
    trueStock_->setRange(-1000000, 100000000);
    date_->setDateTime(adjust_.when());
    date_->setMinimumWidth(180);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("ปรับยอด"), this));
    layout->addWidget(grid_, 1);
    auto* row = new QHBoxLayout;
    auto* item = new QGroupBox(QStringLiteral("สินค้า"), this);
    auto* form = new QFormLayout(item);
    form->addRow(QStringLiteral("วันที่ปรับ"), date_);
    form->addRow(QStringLiteral("Lot No."), lotNo_);
    form->addRow(QStringLiteral("คงเหลือแยก Lot"), lotBalance_);
    form->addRow(QStringLiteral("คงเหลือทั้งหมด"), itemBalance_);
    form->addRow(QStringLiteral("ปรับเป็น"), newBalance_);
    form->addRow(QStringLiteral("รับเข้า"), qtyIn_);
    form->addRow(QStringLiteral("จ่ายออก"), qtyOut_);
    row->addWidget(item, 1);
    auto* aid = new QGroupBox(QStringLiteral("ช่วยคิดปรับยอด"), this);
    auto* aidForm = new QFormLayout(aid);
    auto* cal = new QPushButton(QStringLiteral("Cal"), this);
    aidForm->addRow(QStringLiteral("ยอดคงเหลือจริง"), trueStock_);
    aidForm->addRow(QStringLiteral("ยอดที่นำไปปรับ/ลด"), adjustValue_);
    aidForm->addRow(QString(), cal);
    row->addWidget(aid, 1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    auto* compute = new QPushButton(QStringLiteral("คำนวณ"), this);
    auto* save = new QPushButton(QStringLiteral("บันทึกการปรับ"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addWidget(compute);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(1000, 640);
    // The first fill happens before the signals are connected, so opening the dialog writes
    // nothing back to adjust_.
    showFigures();

    UiServices& ui = *links.ui;
    connect(date_, &BuddhistDateEdit::dateTimeChanged, this,
            [this](const QDateTime& when) { adjust_.setWhen(when); });
    // The value goes into adjust_ first, so that the redraw shows the in and out quantities that
    // belong to it.
    connect(newBalance_, &QSpinBox::valueChanged, this, [this](int v) {
        adjust_.setNewBalance(v);
        showFigures();
    });
    // Shared by the true stock box and the Cal button: typing already updates the result, and the
    // button repeats the step with the value as it stands.
    const auto count = [this] {
        adjust_.setTrueStock(trueStock_->value());
        showFigures();
    };
    connect(trueStock_, &QSpinBox::valueChanged, this, count);
    connect(cal, &QPushButton::clicked, this, count);
    // Only a redraw is needed here, because each change of a spin box has already reached adjust_.
    connect(compute, &QPushButton::clicked, this, [this] { showFigures(); });
    connect(save, &QPushButton::clicked, this, guarded(ui, [this] {
                if (adjust_.save())
                    accept();
            }));
    connect(close, &QPushButton::clicked, this, &EditorDialog::reject);
}

SubStockAdjustForm::~SubStockAdjustForm()
{
    // date_ is a child widget, destroyed by the base class after adjust_ is gone. Cutting the
    // connection keeps a late signal from running the lambda on a destroyed member.
    disconnect(date_, nullptr, this, nullptr);
}

// Without the two blockers, setValue() would emit valueChanged, whose handlers write to adjust_
// and call this method again. They unblock the boxes when the method returns.
void SubStockAdjustForm::showFigures()
{
    const QSignalBlocker a(newBalance_);
    const QSignalBlocker b(trueStock_);
    lotNo_->setText(adjust_.lotNo());
    lotBalance_->setText(QString::number(adjust_.lotBalance()));
    itemBalance_->setText(QString::number(adjust_.itemBalance()));
    newBalance_->setValue(adjust_.newBalance());
    qtyIn_->setText(QString::number(adjust_.qtyIn()));
    qtyOut_->setText(QString::number(adjust_.qtyOut()));
    trueStock_->setValue(adjust_.trueStock());
    adjustValue_->setText(QString::number(adjust_.adjustValue()));
}

}  // namespace orvane
