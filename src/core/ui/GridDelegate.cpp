#include "core/ui/GridDelegate.h"

#include "core/data/RecordSet.h"
#include "core/ui/BuddhistDateEdit.h"
#include "core/ui/GridModel.h"

#include <QLineEdit>

namespace orvane {

namespace {

FieldType fieldType(const GridModel& model, const QModelIndex& index)
{
    const int field = model.fieldOf(index.column());
    return field < 0 ? FieldType::String : model.records().field(field).type;
}

}  // namespace

GridDelegate::GridDelegate(const GridModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model)
{}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    const FieldType type = fieldType(model_, index);
    if (type == FieldType::Date || type == FieldType::DateTime) {
        auto* edit = new BuddhistDateEdit(parent, type == FieldType::Date ? BuddhistDateEdit::Mode::Date
                                                                          : BuddhistDateEdit::Mode::DateTime);
        edit->setAllowNull(true);
        return edit;
    }
    return new QLineEdit(parent);
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto* date = qobject_cast<BuddhistDateEdit*>(editor)) {
        date->setDateTime(value.toDateTime());
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(value.toString());
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* date = qobject_cast<BuddhistDateEdit*>(editor)) {
        const QDateTime value = date->dateTime();
        const bool dateOnly = fieldType(model_, index) == FieldType::Date;
        model->setData(index,
                       !value.isValid() ? QVariant()
                       : dateOnly       ? QVariant(value.date())
                                        : QVariant(value),
                       Qt::EditRole);
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        const QString text = line->text();
        model->setData(index, text.isEmpty() ? QVariant() : QVariant(text), Qt::EditRole);
    }
}

}  // namespace orvane
