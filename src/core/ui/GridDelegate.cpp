/*
 * Chooses, fills and reads back a grid's cell editors by the type of the field behind the cell.
 * createEditor picks the widget; setEditorData and setModelData then recognise it by qobject_cast,
 * so a new kind of editor needs a branch in both. Values travel through the model's EditRole in
 * both directions. An emptied text or an invalid date goes back as an invalid QVariant, not as an
 * empty string or a default date.
 */
#include "core/ui/GridDelegate.h"

#include "core/data/RecordSet.h"
#include "core/ui/BuddhistDateEdit.h"
#include "core/ui/GridModel.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimeEdit>

#include <limits>

namespace orvane {

namespace {

// A column without a field counts as String, so the record set is not asked about a negative
// index.
FieldType fieldType(const GridModel& model, const QModelIndex& index)
{
    const int field = model.fieldOf(index.column());
    return field < 0 ? FieldType::String : model.records().field(field).type;
}

// Lists types whose whole range fits the int a QSpinBox holds.
bool fitsSpinBox(FieldType type)
{
    switch (type) {
        case FieldType::Int8:
        case FieldType::Int16:
        case FieldType::Int32:
        case FieldType::UInt8:
        case FieldType::UInt16:
            return true;
        default:
            return false;
    }
}

// The editor of a column that asked for one by field type; nullptr for the
// plain text box.
QWidget* typedEditor(FieldType type, QWidget* parent)
{
    if (fitsSpinBox(type)) {
        auto* spin = new QSpinBox(parent);
        // A new QSpinBox runs from 0 to 99 and setValue clamps to that: without this line a stored
        // 250 would open as 99.
        spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        return spin;
    }
    if (type == FieldType::Double) {  // decimals keep their exact digits in a text box
        auto* number = new QDoubleSpinBox(parent);
        // The default range ends at 99.99 and would clamp larger or negative amounts.
        number->setRange(-1e15, 1e15);
        number->setDecimals(4);
        number->setGroupSeparatorShown(true);
        return number;
    }
    if (type == FieldType::Time) {
        auto* time = new QTimeEdit(parent);
        time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        return time;
    }
    if (type == FieldType::Text)
        return new QPlainTextEdit(parent);
    return nullptr;
}

}  // namespace

GridDelegate::GridDelegate(const GridModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model)
{}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    const FieldType type = fieldType(model_, index);
    // Tested before hasTypedEditor, so date columns get their box without asking for it.
    if (type == FieldType::Date || type == FieldType::DateTime) {
        auto* edit = new BuddhistDateEdit(parent, type == FieldType::Date ? BuddhistDateEdit::Mode::Date
                                                                          : BuddhistDateEdit::Mode::DateTime);
        edit->setAllowNull(true);
        return edit;
    }
    if (model_.column(index.column()).hasTypedEditor)
        if (QWidget* editor = typedEditor(type, parent))
            return editor;
    // Reached when no typed editor was asked for, or when typedEditor has none for the type.
    return new QLineEdit(parent);
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto* date = qobject_cast<BuddhistDateEdit*>(editor)) {
        // A QDate converts to midnight of its day, so one call serves both date kinds; an empty
        // value becomes an invalid QDateTime.
        date->setDateTime(value.toDateTime());
        return;
    }
    if (auto* spin = qobject_cast<QSpinBox*>(editor))
        spin->setValue(value.toInt());
    else if (auto* number = qobject_cast<QDoubleSpinBox*>(editor))
        number->setValue(value.toDouble());
    else if (auto* time = qobject_cast<QTimeEdit*>(editor))
        time->setTime(value.toTime());
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
        memo->setPlainText(value.toString());
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(value.toString());
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* date = qobject_cast<BuddhistDateEdit*>(editor)) {
        const QDateTime value = date->dateTime();
        // A Date field gets a bare QDate, the type GridModel::displayText looks for before it
        // writes a Buddhist-era date.
        const bool dateOnly = fieldType(model_, index) == FieldType::Date;
        model->setData(index,
                       !value.isValid() ? QVariant()
                       : dateOnly       ? QVariant(value.date())
                                        : QVariant(value),
                       Qt::EditRole);
        return;
    }
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        model->setData(index, spin->value(), Qt::EditRole);
        return;
    }
    if (auto* number = qobject_cast<QDoubleSpinBox*>(editor)) {
        model->setData(index, number->value(), Qt::EditRole);
        return;
    }
    if (auto* time = qobject_cast<QTimeEdit*>(editor)) {
        model->setData(index, time->time(), Qt::EditRole);
        return;
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        const QString text = memo->toPlainText();
        // Clearing the memo stores an invalid QVariant; the line edit below follows the same rule.
        model->setData(index, text.isEmpty() ? QVariant() : QVariant(text), Qt::EditRole);
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        const QString text = line->text();
        model->setData(index, text.isEmpty() ? QVariant() : QVariant(text), Qt::EditRole);
    }
}

}  // namespace orvane
