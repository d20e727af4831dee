/*
 * Builds a form for one report element or one band and writes the user's edits back to the
 * document. showElement copies the document's values into the widgets while loading_ is set. After
 * that the widgets' signals run commit or commitBand, which copy the current record, overwrite the
 * copy from the form and hand it to the document. ref_ and band_ hold the target between those
 * calls, and at most one of them names something. The document is held by reference, so it must
 * outlive the editor.
 */
#include "reports/ui/designer/ElementPropertyEditor.h"

#include "reports/ui/designer/DesignCanvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orvane::reports {

// The widgets come first, then the connections, then the empty state. The widget pointers have no
// initial value in the class, so each one must be created before a signal can reach commit, which
// reads the whole element form.
ElementPropertyEditor::ElementPropertyEditor(TemplateDocument& document, QWidget* parent)
    : QWidget(parent), doc_(document)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* element = new QGroupBox(QStringLiteral("คุณสมบัติ"), this);
    elementBox_ = element;
    auto* form = new QFormLayout(element);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    kind_ = new QLabel(element);
    name_ = new QLineEdit(element);
    text_ = new QLineEdit(element);
    pipeline_ = new QLineEdit(element);
    pipeline_->setPlaceholderText(QStringLiteral("ของแถบ (DBPipeline)"));
    field_ = new QLineEdit(element);
    expression_ = new QLineEdit(element);
    format_ = new QLineEdit(element);
    format_->setPlaceholderText(QStringLiteral(",0.00  หรือ  dd/mm/yyyy"));
    font_ = new QFontComboBox(element);
    // Sizes the box for about 12 characters instead of the longest installed font name, which
    // would otherwise widen the whole form.
    font_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    font_->setMinimumContentsLength(12);
    size_ = new QDoubleSpinBox(element);
    // A spin box clamps what is set on it: an 80 pt font would show as 72. Widen this range before
    // allowing other sizes elsewhere.
    size_->setRange(4, 72);
    size_->setDecimals(1);
    size_->setSuffix(QStringLiteral(" pt"));
    bold_ = new QCheckBox(QStringLiteral("หนา"), element);
    italic_ = new QCheckBox(QStringLiteral("เอียง"), element);
    underline_ = new QCheckBox(QStringLiteral("ขีดเส้นใต้"), element);
    auto* styles = new QHBoxLayout;
    styles->addWidget(bold_);
    styles->addWidget(italic_);
    styles->addWidget(underline_);
    align_ = new QComboBox(element);
    // The order of the items is tied to HAlign: showElement selects the item by int(e->align) and
    // commit casts the index back. Reordering the list or the enum alone would change alignments.
    // The vertical list below depends on VAlign in the same way.
    align_->addItems({QStringLiteral("ชิดซ้าย"), QStringLiteral("กึ่งกลาง"), QStringLiteral("ชิดขวา")});
    valign_ = new QComboBox(element);
    valign_->addItems({QStringLiteral("บน"), QStringLiteral("กลาง"), QStringLiteral("ล่าง")});
    wrap_ = new QCheckBox(QStringLiteral("ตัดคำขึ้นบรรทัดใหม่"), element);
    borderLeft_ = new QCheckBox(QStringLiteral("ซ้าย"), element);
    borderTop_ = new QCheckBox(QStringLiteral("บน"), element);
    borderRight_ = new QCheckBox(QStringLiteral("ขวา"), element);
    borderBottom_ = new QCheckBox(QStringLiteral("ล่าง"), element);
    auto* borders = new QHBoxLayout;
    for (QCheckBox* b : {borderLeft_, borderTop_, borderRight_, borderBottom_})
        borders->addWidget(b);
    // These spin boxes start as children of the editor and move into the group box when their row
    // is added to the form.
    x_ = millimetres(1000);
    y_ = millimetres(1000);
    width_ = millimetres(1000);
    height_ = millimetres(1000);
    auto* position = new QHBoxLayout;
    position->addWidget(x_);
    position->addWidget(y_);
    auto* size = new QHBoxLayout;
    size->addWidget(width_);
    size->addWidget(height_);
    beforePrint_ = new QLineEdit(element);
    beforePrint_->setPlaceholderText(QStringLiteral("ชื่อ procedure ในโค้ด"));

    form->addRow(QStringLiteral("ชนิด"), kind_);
    form->addRow(QStringLiteral("ชื่อ"), name_);
    form->addRow(QStringLiteral("ข้อความ"), text_);
    form->addRow(QStringLiteral("Pipeline"), pipeline_);
    form->addRow(QStringLiteral("ฟิลด์"), field_);
    form->addRow(QStringLiteral("นิพจน์"), expression_);
    form->addRow(QStringLiteral("รูปแบบ"), format_);
    form->addRow(QStringLiteral("ฟอนต์"), font_);
    form->addRow(QStringLiteral("ขนาด"), size_);
    form->addRow(QString(), styles);
    form->addRow(QStringLiteral("แนวนอน"), align_);
    form->addRow(QStringLiteral("แนวตั้ง"), valign_);
    form->addRow(QString(), wrap_);
    form->addRow(QStringLiteral("เส้นขอบ"), borders);
    form->addRow(QStringLiteral("X, Y (มม.)"), position);
    form->addRow(QStringLiteral("กว้าง, สูง (มม.)"), size);
    form->addRow(QStringLiteral("BeforePrint"), beforePrint_);
    layout->addWidget(element);

    auto* band = new QGroupBox(QStringLiteral("แถบ (Band)"), this);
    bandBox_ = band;
    auto* bandForm = new QFormLayout(band);
    bandHeight_ = millimetres(500);
    bandPipeline_ = new QLineEdit(band);
    bandBeforePrint_ = new QLineEdit(band);
    bandForm->addRow(QStringLiteral("สูง (มม.)"), bandHeight_);
    bandForm->addRow(QStringLiteral("Pipeline"), bandPipeline_);
    bandForm->addRow(QStringLiteral("BeforePrint"), bandBeforePrint_);
    layout->addWidget(band);
    layout->addStretch();

    // editingFinished comes on Enter or when focus leaves, so typing a ten-letter name gives one
    // commit and not ten.
    for (QLineEdit* edit : {name_, text_, pipeline_, field_, expression_, format_, beforePrint_})
        connect(edit, &QLineEdit::editingFinished, this, &ElementPropertyEditor::commit);
    for (QDoubleSpinBox* spin : {size_, x_, y_, width_, height_})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &ElementPropertyEditor::commit);
    for (QCheckBox* box :
         {bold_, italic_, underline_, wrap_, borderLeft_, borderTop_, borderRight_, borderBottom_})
        connect(box, &QCheckBox::toggled, this, &ElementPropertyEditor::commit);
    connect(align_, &QComboBox::currentIndexChanged, this, &ElementPropertyEditor::commit);
    connect(valign_, &QComboBox::currentIndexChanged, this, &ElementPropertyEditor::commit);
    connect(font_, &QFontComboBox::currentFontChanged, this, &ElementPropertyEditor::commit);
    connect(bandHeight_, &QDoubleSpinBox::valueChanged, this, &ElementPropertyEditor::commitBand);
    connect(bandPipeline_, &QLineEdit::editingFinished, this, &ElementPropertyEditor::commitBand);
    connect(bandBeforePrint_, &QLineEdit::editingFinished, this, &ElementPropertyEditor::commitBand);
    // An empty reference with the default band of -1 disables the element box and hides the band
    // box until something is selected.
    showElement({});
}

// Makes a spin box for a length or position from 0 to maximum, to a tenth of a millimetre, so the
// form accepts no negative coordinates.
QDoubleSpinBox* ElementPropertyEditor::millimetres(double maximum)
{
    auto* spin = new QDoubleSpinBox(this);
    spin->setRange(0, maximum);
    spin->setDecimals(1);
    spin->setSingleStep(0.5);
    // Without this, typing 12.5 would report 1, 12 and 12.5 in turn, each one a separate change to
    // the document. Now only the finished value is reported.
    spin->setKeyboardTracking(false);
    return spin;
}

// A reference that resolves to an element wins over band. Otherwise the band is shown if its index
// is in range, and failing that the form has no target.
void ElementPropertyEditor::showElement(ElementRef ref, int band)
{
    // The setters below emit the same signals as user edits. Without the flag, setting the name
    // could be followed by a commit that writes the previous element's position into the new one,
    // as ref_ has already changed.
    loading_ = true;
    const ReportElement* e = doc_.element(ref);
    // A reference that no longer resolves is replaced by an empty one, so a later refresh or
    // commit does not work on a stale target.
    ref_ = e ? ref : ElementRef{};
    band_ = e ? -1 : band;
    // With no element the fields keep their last values but cannot be edited.
    elementBox_->setEnabled(e != nullptr);
    const bool hasBand = !e && band >= 0 && band < int(doc_.report().bands.size());
    bandBox_->setVisible(hasBand);
    if (e) {
        kind_->setText(elementKindName(e->kind));
        name_->setText(e->name);
        text_->setText(e->text);
        pipeline_->setText(e->pipeline);
        field_->setText(e->field);
        expression_->setText(e->expression);
        format_->setText(e->format);
        font_->setCurrentFont(QFont(e->font.family));
        size_->setValue(e->font.size);
        bold_->setChecked(e->font.bold);
        italic_->setChecked(e->font.italic);
        underline_->setChecked(e->font.underline);
        align_->setCurrentIndex(int(e->align));
        valign_->setCurrentIndex(int(e->valign));
        wrap_->setChecked(e->wordWrap);
        borderLeft_->setChecked(e->borders.left);
        borderTop_->setChecked(e->borders.top);
        borderRight_->setChecked(e->borders.right);
        borderBottom_->setChecked(e->borders.bottom);
        x_->setValue(e->x);
        y_->setValue(e->y);
        width_->setValue(e->width);
        height_->setValue(e->height);
        beforePrint_->setText(e->beforePrint);
    } else {
        kind_->setText(QStringLiteral("— เลือกองค์ประกอบบนหน้ารายงาน —"));
    }
    if (hasBand) {
        const ReportBand& b = doc_.report().bands[band];
        bandBox_->setTitle(QStringLiteral("แถบ: ") + bandTitle(b));
        bandHeight_->setValue(b.height);
        bandPipeline_->setText(b.pipeline);
        // The pipeline can be edited for detail bands only. For other kinds commitBand writes back
        // the text loaded here, trimmed.
        bandPipeline_->setEnabled(b.kind == BandKind::Detail);
        bandBeforePrint_->setText(b.beforePrint);
    }
    loading_ = false;
}

// Runs for a change in any element field and writes the whole form, not just the widget that
// changed. It therefore relies on showElement having loaded every field for ref_.
void ElementPropertyEditor::commit()
{
    // The element is looked up again each time, so a reference that has stopped resolving since it
    // was shown ends the commit here.
    const ReportElement* current = doc_.element(ref_);
    if (loading_ || !current)
        return;
    // Working on a copy keeps the members the form does not show, and leaves the document's own
    // element untouched until setElement.
    ReportElement e = *current;
    e.name = name_->text();
    e.text = text_->text();
    e.pipeline = pipeline_->text().trimmed();
    e.field = field_->text().trimmed();
    e.expression = expression_->text();
    e.format = format_->text();
    // The font box can only select families it knows, so for a missing font it may show another
    // name. Taking the family only when the font box itself sent the signal keeps the stored name
    // when, say, just the width is edited. sender() is valid only in a call made by a signal.
    if (sender() == font_)
        e.font.family = font_->currentFont().family();
    e.font.size = size_->value();
    e.font.bold = bold_->isChecked();
    e.font.italic = italic_->isChecked();
    e.font.underline = underline_->isChecked();
    e.align = HAlign(align_->currentIndex());
    e.valign = VAlign(valign_->currentIndex());
    e.wordWrap = wrap_->isChecked();
    e.borders.left = borderLeft_->isChecked();
    e.borders.top = borderTop_->isChecked();
    e.borders.right = borderRight_->isChecked();
    e.borders.bottom = borderBottom_->isChecked();
    e.x = x_->value();
    e.y = y_->value();
    e.width = width_->value();
    e.height = height_->value();
    e.beforePrint = beforePrint_->text().trimmed();
    doc_.setElement(ref_, e, QStringLiteral("Properties"));
}

// The band counterpart of commit. band_ is -1 while an element is shown, and the upper bound
// catches an index left over after bands were removed.
void ElementPropertyEditor::commitBand()
{
    if (loading_ || band_ < 0 || band_ >= int(doc_.report().bands.size()))
        return;
    // The copy carries over what this form cannot edit, such as the band's kind.
    ReportBand b = doc_.report().bands[band_];
    b.height = bandHeight_->value();
    b.pipeline = bandPipeline_->text().trimmed();
    b.beforePrint = bandBeforePrint_->text().trimmed();
    doc_.setBand(band_, b, QStringLiteral("Band"));
}

}  // namespace orvane::reports
