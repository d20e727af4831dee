/*
 * Edits the number and expiry date of one lot in a dialog. The constructor fills the widgets from
 * its own copy of the lot. save() puts the two editable values back into that copy and passes it
 * to the editor, and the dialog is accepted when the editor returns true.
 */
#include "stock/ui/LotNoEditForm.h"

#include "core/ui/BuddhistDateEdit.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

LotNoEditForm::LotNoEditForm(DataSource& source, UiServices& ui, const LotNoEditor::Lot& lot, QWidget* parent)
    : EditorDialog(ui, parent),
      editor_(source, ui),
      lot_(lot),
      lotNo_(new QLineEdit(lot.lotNo, this)),
      expire_(new BuddhistDateEdit(this))
{
    setWindowTitle(QStringLiteral("แก้ไข Lot No"));
    // Null is allowed before the date is set, so that a lot without an expiry date can be loaded
    // into the field.
    expire_->setAllowNull(true);
    expire_->setDate(lot.expireDate);
    auto* lotId = new QLineEdit(QString::number(lot.lotId), this);
    // The issue line is optional; it is tested before it is dereferenced, and the field stays
    // blank without one.
    auto* issueLine = new QLineEdit(lot.issueLineId ? QString::number(*lot.issueLineId) : QString(), this);
    // Both ids are for reading only: save() does not take them back, so lot_ keeps the ids it was
    // opened with.
    lotId->setReadOnly(true);
    issueLine->setReadOnly(true);
    auto* name = new QLabel(lot.name, this);
    name->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("แก้ไข Lot No"), this));
    layout->addWidget(name);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Lot No"), lotNo_);
    form->addRow(QStringLiteral("Expire Date"), expire_);
    form->addRow(QStringLiteral("ds_stockin_detail_id"), lotId);
    form->addRow(QStringLiteral("ds_stockout_detail_id"), issueLine);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* saveButton = new QPushButton(QStringLiteral("บันทึกรายการ"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(520, 300);
    lotNo_->setFocus();

    connect(saveButton, &QPushButton::clicked, this, guarded(ui, [this] { save(); }));
    connect(close, &QPushButton::clicked, this, &EditorDialog::reject);
}

void LotNoEditForm::save()
{
    lot_.lotNo = lotNo_->text();
    lot_.expireDate = expire_->date();
    // When the editor returns false the dialog stays open with the text as typed, and the next
    // attempt reads both widgets again.
    if (editor_.save(lot_))
        accept();
}

LotNoEditForm::~LotNoEditForm()
{
    // expire_ is a child widget, deleted by the QWidget base after this class's own part is gone.
    // Cutting its connections to the dialog here keeps a late signal from reaching a partly
    // destroyed object.
    disconnect(expire_, nullptr, this, nullptr);
}

}  // namespace orvane
