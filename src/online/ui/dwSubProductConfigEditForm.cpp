/*
 * Edits one item of a department through editor_, which holds the record while the widgets hold
 * what the user sees. showItem copies record to widgets and takeFields copies widgets back, and
 * the two must be paired: an action that works on the record first calls takeFields, then shows
 * the result. The constructor opens the record before it fills the lists and boxes that depend on
 * it. Saving closes the dialog; the two pick actions leave it open with the record changed but not
 * yet saved by this form.
 */
#include "online/ui/dwSubProductConfigEditForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "online/ui/DwProductMainSelectForm.h"
#include "online/ui/ProductSelectForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvane {

namespace {

QSpinBox* numberBox(QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    // The lower bound of 0 also stands for "no value": a null field is shown as 0, and
    // setIfChanged keeps it null if the user leaves it so.
    box->setRange(0, 99'999'999);
    box->setGroupSeparatorShown(true);
    return box;
}

// Writes a field only when the box holds something else than the item: an
// empty box over a null field leaves it null.
void setIfChanged(RecordSet& item, QStringView field, const QVariant& value)
{
    // Compared as text below, because the stored type may differ from the widget's: a stored 5 of
    // another integer type still equals the box's 5.
    const QVariant old = item.value(field);
    const bool oldNull = !old.isValid() || old.isNull();
    // Zero counts as empty just like blank text, but this matters only over a null field. Null
    // with 0 in the box stays null, while a stored 5 changed to 0 is written as 0, and a stored
    // text that is cleared is written as empty.
    const bool emptyValue = !value.isValid() || value.toString().isEmpty() || value == QVariant(0);
    if ((oldNull && emptyValue) || (!oldNull && old.toString() == value.toString()))
        return;
    // The record goes into edit mode at the first real change, so untouched fields do not start an
    // edit. A record in another state, such as one being inserted, is written to directly.
    if (item.state() == RecordSet::State::Browse)
        item.edit();
    item.setValue(field, value);
}

QHBoxLayout* row(std::initializer_list<QWidget*> widgets)
{
    // Made without a parent; the form layout takes ownership when the row is added. The widgets
    // keep the dialog as their parent.
    auto* layout = new QHBoxLayout;
    for (QWidget* w : widgets)
        layout->addWidget(w);
    return layout;
}

}  // namespace

dwSubProductConfigEditForm::dwSubProductConfigEditForm(DataSource& dw, DataSource& local, UiServices& ui,
                                                       qint64 departmentId, const QString& icode,
                                                       QWidget* parent)
    : EditorDialog(ui, parent),
      dw_(dw),
      local_(local),
      ui_(ui),
      editor_(dw, local, ui),
      icode_(new QLineEdit(this)),
      makeCode_(new QPushButton(QStringLiteral("สร้างรหัส"), this)),
      name_(new QLineEdit(this)),
      units_(new QLineEdit(this)),
      packName_(new QLineEdit(this)),
      packQty_(numberBox(this)),
      qtyPerPack_(numberBox(this)),
      packRatio_(numberBox(this)),
      strength_(new QLineEdit(this)),
      dosageForm_(new QLineEdit(this)),
      group_(new QComboBox(this)),
      itemMax_(numberBox(this)),
      itemMin_(numberBox(this)),
      inUse_(new QCheckBox(QStringLiteral("เปิดใช้งานในระบบคลังย่อย"), this)),
      copyPanel_(new QGroupBox(QStringLiteral("เลือกสำเนาจากคลังใหญ่อื่นๆ "), this)),
      store_(new QComboBox(this)),
      pcuIcode_(new QLineEdit(this)),
      pcuName_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("DwSubProductConfigEditForm"));
    // Must precede the layout code, which reads the department name, the warehouse names and the
    // groups from the editor.
    editor_.open(departmentId, icode);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("กำหนดค่าสินค่า"), this));
    auto* form = new QFormLayout;
    icode_->setMaxLength(7);
    form->addRow(QStringLiteral("รหัสสินค้า"), row({icode_, makeCode_}));
    form->addRow(QStringLiteral("ฃื่อ"), name_);
    form->addRow(QStringLiteral("หน่วยนับ"), units_);
    form->addRow(QStringLiteral("ชื่อหน่วยบรรจุ"), packName_);
    form->addRow(QStringLiteral("จำนวนจ่ายครั้งละ"), packQty_);
    form->addRow(QStringLiteral("จำนวนย่อยภายใน1หน่วยบรรจุ"), qtyPerPack_);
    auto* ratio = new QPushButton(QStringLiteral("..."), this);
    form->addRow(QStringLiteral("ยอดที่จ่ายได้ต่อ หนึ่งหน่วยบรรจุ"), row({packRatio_, ratio}));
    form->addRow(QStringLiteral("ความแรง"), strength_);
    form->addRow(QStringLiteral("Dosage Form"), dosageForm_);
    auto* department = new QLineEdit(editor_.departmentName(), this);
    department->setReadOnly(true);
    form->addRow(QStringLiteral("สินค้าของคลังย่อย"), department);
    form->addRow(QStringLiteral("กลุ่ม"), group_);
    form->addRow(QStringLiteral("เตือนถ้ามากกว่า"), itemMax_);
    form->addRow(QStringLiteral("เตือนถ้าน้อยกว่า"), itemMin_);
    form->addRow(QString(), inUse_);
    layout->addLayout(form);

    auto* copyLayout = new QHBoxLayout(copyPanel_);
    // The list holds names without ids; copyFromStore has the editor turn the chosen name back
    // into a store id.
    store_->addItems(editor_.warehouseNames());
    auto* copy = new QPushButton(QStringLiteral("..."), copyPanel_);
    copyLayout->addWidget(new QLabel(QStringLiteral("คลัง"), copyPanel_));
    copyLayout->addWidget(store_, 1);
    copyLayout->addWidget(copy);
    layout->addWidget(copyPanel_);

    auto* pcu = new QGroupBox(QStringLiteral("จับคู่รหัส PCU ICODE"), this);
    auto* pcuLayout = new QHBoxLayout(pcu);
    auto* pcuPick = new QPushButton(QStringLiteral("..."), pcu);
    pcuLayout->addWidget(new QLabel(QStringLiteral("รหัส"), pcu));
    pcuLayout->addWidget(pcuIcode_);
    pcuLayout->addWidget(pcuPick);
    pcuLayout->addWidget(pcuName_, 1);
    layout->addWidget(pcu);

    auto* save = new QPushButton(QStringLiteral("บันทึกรายการ"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    const RecordSet& groups = editor_.groups();
    // The blank first row carries a null value, so an item without a group can be shown and stays
    // null when the fields are taken.
    group_->addItem(QString(), QVariant());
    // Column 1 is the text shown, column 0 the code kept as the row's data and written to
    // sub_drugtype_code.
    for (int r = 0; r < groups.rowCount(); ++r)
        group_->addItem(groups.valueAt(r, 1).toString(), groups.valueAt(r, 0));
    // Needs the group list filled, since it picks the group by searching the rows' data.
    showItem();

    connect(makeCode_, &QPushButton::clicked, this, guarded(ui, [this] {
                // The editor knows the record and not the boxes, so unsaved typing has to reach
                // the record before a code is made from it.
                takeFields();
                // Just this box is updated; the next takeFields carries the new code into the
                // record.
                icode_->setText(editor_.makeCode());
            }));
    connect(ratio, &QPushButton::clicked, this, guarded(ui, [this] {
                // Makes the ratio come from the pack figures now on screen rather than those last
                // stored in the record.
                takeFields();
                packRatio_->setValue(editor_.computePackRatio());
            }));
    connect(copy, &QPushButton::clicked, this, guarded(ui, [this] { copyFromStore(); }));
    connect(pcuPick, &QPushButton::clicked, this, guarded(ui, [this] { matchPcu(); }));
    connect(save, &QPushButton::clicked, this, guarded(ui, [this] {
                // The order matters: the fields are taken, the record is saved, and then the
                // dialog closes. If save() throws, accept() is not reached and the dialog stays
                // open with the user's entries.
                takeFields();
                editor_.save();
                accept();
            }));
    connect(close, &QPushButton::clicked, this, &EditorDialog::reject);
}

void dwSubProductConfigEditForm::lockExisting(bool lockIcode)
{
    // Read-only stops typing but not setText, so showItem can still refresh the box.
    icode_->setReadOnly(lockIcode);
    // Switched off whatever lockIcode says, so an existing item gets no generated code even when
    // its code may be typed.
    makeCode_->setEnabled(false);
    // The store list and its button are children of this panel and vanish with it, which leaves no
    // way to start a copy.
    copyPanel_->hide();
}

// Overwrites the boxes from the record, so anything typed since the last takeFields is lost. Null
// fields appear as blank text or 0.
void dwSubProductConfigEditForm::showItem()
{
    RecordSet& item = editor_.item();
    icode_->setText(item.value(u"icode").toString());
    name_->setText(item.value(u"name").toString());
    units_->setText(item.value(u"units").toString());
    packName_->setText(item.value(u"pack_name").toString());
    packQty_->setValue(item.value(u"packqty").toInt());
    qtyPerPack_->setValue(item.value(u"qty_per_pack").toInt());
    packRatio_->setValue(item.value(u"pack_ratio").toInt());
    strength_->setText(item.value(u"strength").toString());
    dosageForm_->setText(item.value(u"dosageform").toString());
    // findData gives -1 for a code that is not in the list; max turns that into row 0, the blank
    // one.
    group_->setCurrentIndex(std::max(0, group_->findData(item.value(u"sub_drugtype_code"))));
    itemMax_->setValue(item.value(u"item_max").toInt());
    itemMin_->setValue(item.value(u"item_min").toInt());
    // Anything but "Y", null included, shows as unticked.
    inUse_->setChecked(item.value(u"istatus").toString() == QLatin1String("Y"));
    pcuIcode_->setText(item.value(u"pcu_icode").toString());
    // The label comes from the editor, not from a field of the item, so takeFields has no
    // counterpart for it.
    pcuName_->setText(editor_.pcuLabel());
}

// Brings the record up to date with the boxes, field by field, through setIfChanged. It can run
// several times before a save; a repeat without new typing finds the values equal and writes none
// of them.
void dwSubProductConfigEditForm::takeFields()
{
    RecordSet& item = editor_.item();
    setIfChanged(item, u"icode", icode_->text());
    setIfChanged(item, u"name", name_->text());
    setIfChanged(item, u"units", units_->text());
    setIfChanged(item, u"pack_name", packName_->text());
    setIfChanged(item, u"packqty", packQty_->value());
    setIfChanged(item, u"qty_per_pack", qtyPerPack_->value());
    setIfChanged(item, u"pack_ratio", packRatio_->value());
    setIfChanged(item, u"strength", strength_->text());
    setIfChanged(item, u"dosageform", dosageForm_->text());
    setIfChanged(item, u"sub_drugtype_code", group_->currentData());
    setIfChanged(item, u"item_max", itemMax_->value());
    setIfChanged(item, u"item_min", itemMin_->value());
    // "N" is not an empty value, so an unticked box over a null istatus stores "N" instead of
    // leaving null.
    setIfChanged(item, u"istatus", inUse_->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    setIfChanged(item, u"pcu_icode", pcuIcode_->text());
    // Ends the edit that setIfChanged may have begun; it is called whether or not a field changed.
    item.post();
}

void dwSubProductConfigEditForm::copyFromStore()
{
    const qint64 store = editor_.storeForCopy(store_->currentText());
    // A store id of 0 ends the action before the record or the boxes are touched.
    if (store == 0)
        return;
    // Needed before the copy because showItem at the end redraws the boxes from the record; typing
    // not taken here would disappear.
    takeFields();
    DwProductMainSelectForm picker(dw_, ui_, store, false, false, this);
    picker.setInitialText(icode_->text());
    picker.placeAt(*icode_);
    picker.exec();
    // The result of exec() is not looked at: the editor is given whatever code and name the picker
    // holds, and decides what to do with them.
    editor_.copyFromStoreItem(store, {picker.icode(), picker.name()});
    showItem();
}

void dwSubProductConfigEditForm::matchPcu()
{
    takeFields();
    ProductSelectForm picker(local_, ui_, this);
    // The search starts from the matched item's label, not from its code, since this picker lists
    // items by name.
    picker.setInitialText(pcuName_->text());
    picker.placeAt(*pcuIcode_);
    picker.exec();
    // With no item chosen the picker's name is empty whenever its code is, so the editor never
    // gets a name without a code.
    editor_.matchPcuCode({picker.icode(), picker.name()});
    showItem();
}

}  // namespace orvane
