/*
 * Edits one product settings row in a dialog whose widgets are thin views over a
 * ProductConfigEditor. The constructor opens the row first and fills the boxes from it. After that
 * each user edit goes straight back into the editor, so saving has no step that gathers the boxes.
 * The save button accepts the dialog when the editor reports success and otherwise leaves it open
 * with the edits in place.
 */
#include "stock/ui/ProductConfigEditForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvane {

ProductConfigEditForm::ProductConfigEditForm(DataSource& local, UiServices& ui, const QString& icode,
                                             QWidget* parent)
    : EditorDialog(ui, parent), editor_(local, ui)
{
    setWindowTitle(QStringLiteral("กำหนดค่าสินค่า"));
    // The row has to be open before it is read: both the starting values and isNew() below depend
    // on it.
    editor_.open(icode);
    RecordSet& row = editor_.row();
    auto* code = new QLineEdit(row.value(u"icode").toString(), this);
    code->setMaxLength(7);
    // The item code can be typed for a new row but not changed on an existing one.
    code->setReadOnly(!editor_.isNew());
    auto* name = new QLineEdit(row.value(u"name").toString(), this);
    // A missing value converts to 0, and the range holds whatever is shown within 0 to 9999999.
    const auto count = [this](const QVariant& value) {
        auto* box = new QSpinBox(this);
        box->setRange(0, 9999999);
        box->setValue(value.toInt());
        return box;
    };
    QSpinBox* max = count(row.value(u"item_max"));
    QSpinBox* min = count(row.value(u"item_min"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("กำหนดค่าสินค่า"), this));
    auto* group = new QGroupBox(QStringLiteral("ตั้งค่า"), this);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("รหัสสินค้า"), code);
    form->addRow(QStringLiteral("ชื่อ"), name);
    form->addRow(QStringLiteral("Max"), max);
    form->addRow(QStringLiteral("Min"), min);
    layout->addWidget(group, 1);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("บันทึกรายการ"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    // These connections come after the boxes are filled. QSpinBox::valueChanged also fires for
    // setValue, so connecting sooner would write the starting numbers back into the row.
    connect(code, &QLineEdit::textEdited, this, [this](const QString& t) { editor_.set(u"icode", t); });
    connect(name, &QLineEdit::textEdited, this, [this](const QString& t) { editor_.set(u"name", t); });
    connect(max, &QSpinBox::valueChanged, this, [this](int v) { editor_.set(u"item_max", v); });
    connect(min, &QSpinBox::valueChanged, this, [this](int v) { editor_.set(u"item_min", v); });
    connect(save, &QPushButton::clicked, this, guarded(ui, [this] {
                if (editor_.save())
                    accept();
            }));
    connect(close, &QPushButton::clicked, this, &EditorDialog::reject);
}

}  // namespace orvane
