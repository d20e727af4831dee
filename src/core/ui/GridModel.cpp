/*
 * Presents a record set to table views through a list of declared columns. Cell contents are not
 * cached: each request reads the record set or calls the column's function. fieldOf links a column
 * to its field, and a negative result marks one with nothing to read or store. Edits arrive in
 * setData, which changes one field between edit and post and then signals the views; reload makes
 * them read everything again.
 */
#include "core/ui/GridModel.h"

#include "core/data/RecordSet.h"
#include "core/ui/BuddhistDateText.h"
#include "core/ui/GridNumberFormat.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStyle>

namespace orvane {

namespace {

// Decides which fields take a display pattern and are aligned right.
bool isNumeric(FieldType type)
{
    return isIntegerType(type) || type == FieldType::Double || type == FieldType::Decimal;
}

// A Bool answers for itself and ignores checkedValue. Other values are compared as text without
// regard to case, so "y" counts as checked for "Y".
bool holdsChecked(const QVariant& value, const GridColumn& column)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return value.toString().compare(column.checkedValue, Qt::CaseInsensitive) == 0;
}

}  // namespace

GridModel::GridModel(RecordSet& records, QVector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), records_(records), columns_(std::move(columns))
{}

int GridModel::fieldOf(int column) const
{
    const GridColumn& c = columns_[column];
    if (c.kind == GridColumn::Kind::RowNumber || c.kind == GridColumn::Kind::Computed)
        return -1;
    return records_.fieldIndex(c.fieldName);
}

void GridModel::reload()
{
    // Nothing happens between the two calls: the pair only makes views drop their row counts and
    // indexes, and makes GridFooter repaint.
    beginResetModel();
    endResetModel();
}

double GridModel::columnSum(int column) const
{
    const int field = fieldOf(column);
    if (field < 0)
        return 0.0;
    double sum = 0.0;
    // Adds the stored values, not the displayed text; an empty value converts to 0, so 100, empty
    // and 50.5 give 150.5.
    for (int row = 0; row < records_.rowCount(); ++row)
        sum += records_.valueAt(row, field).toDouble();
    return sum;
}

QString GridModel::formatNumber(int column, double value) const
{
    return GridNumberFormat(columns_[column].displayFormat).format(value);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent reports 0.
    return parent.isValid() ? 0 : records_.rowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QString GridModel::displayText(int row, int column) const
{
    const GridColumn& c = columns_[column];
    // Counts positions, not records: the number belongs to whichever record now stands in that
    // row.
    if (c.kind == GridColumn::Kind::RowNumber)
        return QString::number(row + 1);
    if (c.kind == GridColumn::Kind::Computed) {
        // Runs again for each display request, so the function should be quick.
        const QVariant value = c.compute(row);
        if (!value.isValid() || value.isNull())
            return {};
        return c.displayFormat.isEmpty() ? value.toString()
                                         : GridNumberFormat(c.displayFormat).format(value.toDouble());
    }
    // Check, icon and picture columns show no text; data serves them through other roles.
    if (c.kind != GridColumn::Kind::Field)
        return {};
    const int field = fieldOf(column);
    if (field < 0)
        return {};
    const QVariant value = records_.valueAt(row, field);
    if (!value.isValid())
        return {};
    const FieldType type = records_.field(field).type;
    // The value's own type is checked too: a Date field holding something else falls through to
    // plain text.
    if (type == FieldType::Date && value.typeId() == QMetaType::QDate)
        return BuddhistDateText::fromDate(value.toDate());
    if (type == FieldType::DateTime && value.typeId() == QMetaType::QDateTime)
        return BuddhistDateText::fromDateTime(value.toDateTime());
    // Without a pattern a number keeps its own text and is not passed through a double.
    if (isNumeric(type) && !c.displayFormat.isEmpty())
        return GridNumberFormat(c.displayFormat).format(value.toDouble());
    return value.toString();
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const GridColumn& c = columns_[index.column()];
    const int field = fieldOf(index.column());
    switch (role) {
        case Qt::DisplayRole:
            return displayText(index.row(), index.column());
        // Gives the unformatted value, from which the delegates fill their editors.
        case Qt::EditRole:
            if (c.kind == GridColumn::Kind::Computed)
                return c.compute(index.row());
            return field < 0 ? QVariant() : records_.valueAt(index.row(), field);
        case Qt::CheckStateRole:
            // An invalid answer means no check box at all, whereas Unchecked would draw an empty
            // one.
            if (c.kind != GridColumn::Kind::Check || field < 0)
                return {};
            return holdsChecked(records_.valueAt(index.row(), field), c) ? Qt::Checked : Qt::Unchecked;
        case Qt::DecorationRole:
            if (c.kind == GridColumn::Kind::Picture && field >= 0) {
                QImage picture;
                // Decoded afresh on each request; bytes that are no readable picture give no icon.
                picture.loadFromData(records_.valueAt(index.row(), field).toByteArray());
                return picture.isNull() ? QVariant() : QVariant(QPixmap::fromImage(picture));
            }
            // Needs exactly "Y", unlike holdsChecked, which ignores case.
            if (c.kind == GridColumn::Kind::IconWhenY && field >= 0 &&
                records_.valueAt(index.row(), field).toString() == QLatin1String("Y"))
                return QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
            return {};
        case Qt::TextAlignmentRole:
            if (c.kind == GridColumn::Kind::RowNumber || c.kind == GridColumn::Kind::Computed ||
                (field >= 0 && isNumeric(records_.field(field).type)))
                return int(Qt::AlignRight | Qt::AlignVCenter);
            if (c.kind != GridColumn::Kind::Field)
                return int(Qt::AlignCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return columns_[section].caption;
    // For the vertical header the base class numbers the rows from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const GridColumn& c = columns_[index.column()];
    if (!c.isEditable || fieldOf(index.column()) < 0)
        return f;
    // Ticked in place without opening an editor, hence not ItemIsEditable; the tick reaches
    // setData as CheckStateRole.
    if (c.kind == GridColumn::Kind::Check)
        return f | Qt::ItemIsUserCheckable;
    if (c.kind == GridColumn::Kind::Field)
        return f | Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int field = fieldOf(index.column());
    if (!index.isValid() || field < 0)
        return false;
    const GridColumn& c = columns_[index.column()];
    QVariant stored = value;
    if (role == Qt::CheckStateRole && c.kind == GridColumn::Kind::Check) {
        // A tick is stored in the form holdsChecked reads back: true in a Boolean field, otherwise
        // checkedValue, such as "Y".
        const bool checked = value.toInt() == Qt::Checked;
        if (records_.field(field).type == FieldType::Boolean)
            stored = checked;
        else
            stored = checked ? c.checkedValue : c.uncheckedValue;
    } else if (role != Qt::EditRole) {
        return false;
    }
    // setValue names no row and works on the current one, so the cell's row must be made current
    // first.
    records_.moveTo(index.row());
    records_.edit();
    try {
        records_.setValue(field, stored);
        records_.post();
    } catch (const RecordSetError&) {
        // Ends the refused edit so that the record set is not left in the middle of it; false
        // tells the caller that nothing was stored.
        records_.cancel();
        return false;
    }
    // Announces the whole row, since computed columns may depend on the edited field. GridFooter
    // repaints its totals on the same signal.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    emit recordsEdited();
    return true;
}

}  // namespace orvane
