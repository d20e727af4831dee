/*
 * Edits one supplier through editor_. The constructor opens the row and fills the fields from it;
 * from then on each change goes straight into editor_, so saving needs no collecting of values.
 * The flow is one way: a later change to the row does not show in the fields.
 */
#include "stock/ui/supplieriEditForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

supplieriEditForm::supplieriEditForm(DataSource& source, UiServices& ui, qint64 supplierId, QWidget* parent)
    : EditorDialog(ui, parent), editor_(source, ui)
{
    setWindowTitle(QStringLiteral("รายชื่อผู้จำหน่าย"));
    // Must come before the fields are created, since they take their first text from the opened
    // row.
    editor_.open(supplierId);
    RecordSet& row = editor_.row();
    auto* name = new QLineEdit(row.value(u"supplier_name").toString(), this);
    auto* phone = new QLineEdit(row.value(u"supplier_phone").toString(), this);
    auto* address = new QPlainTextEdit(row.value(u"supplier_address1").toString(), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("รายชื่อผู้จำหน่าย"), this));
    auto* group = new QGroupBox(QStringLiteral("ข้อมูล"), this);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("ฃื่อ"), name);
    form->addRow(QStringLiteral("เบอร์โทร"), phone);
    form->addRow(QStringLiteral("ที่อยู่"), address);
    layout->addWidget(group, 1);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("บันทึกรายการ"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(560, 360);

    // The connections are made after the fields are filled, so the first texts are not written
    // back as changes. textEdited also fires for the user's typing only, not for setText().
    connect(name, &QLineEdit::textEdited, this,
            [this](const QString& t) { editor_.set(u"supplier_name", t); });
    connect(phone, &QLineEdit::textEdited, this,
            [this](const QString& t) { editor_.set(u"supplier_phone", t); });
    // QPlainTextEdit has no textEdited signal; textChanged carries no text, hence the call to
    // toPlainText(), and it fires for changes made by code as well.
    connect(address, &QPlainTextEdit::textChanged, this,
            [this, address] { editor_.set(u"supplier_address1", address->toPlainText()); });
    // The dialog closes only when save() returns true; otherwise it stays open with what was
    // typed.
    connect(save, &QPushButton::clicked, this, guarded(ui, [this] {
                if (editor_.save())
                    accept();
            }));
    connect(close, &QPushButton::clicked, this, &EditorDialog::reject);
}

}  // namespace orvane
