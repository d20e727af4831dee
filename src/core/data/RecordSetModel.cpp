/*
 * Shows a record set in Qt views and passes cell edits back to it. No cell values are kept here:
 * data() asks the record set each time, and only captions and the read-only flag belong to the
 * model.
 */
#include "core/data/RecordSetModel.h"

namespace orvane {

RecordSetModel::RecordSetModel(RecordSet& set, QObject* parent) : QAbstractTableModel(parent), set_(set) {}

void RecordSetModel::reload()
{
    // The record set has already changed by now; the empty reset makes views drop their indexes
    // and ask for everything again.
    beginResetModel();
    endResetModel();
}

void RecordSetModel::setCaptions(const QStringList& captions)
{
    captions_ = captions;
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void RecordSetModel::setCaption(int column, const QString& caption)
{
    if (column < 0)
        return;
    // Pads with empty captions, which headerData() replaces by field names: column 3 on an empty
    // list adds four entries.
    while (captions_.size() <= column)
        captions_.append(QString());
    captions_[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int RecordSetModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : set_.rowCount();
}

int RecordSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : set_.fieldCount();
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return set_.valueAt(index.row(), index.column());
}

bool RecordSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || readOnly_)
        return false;
    try {
        set_.moveTo(index.row());
        set_.edit();
        set_.setValue(index.column(), value);
        set_.post();
    } catch (const RecordSetError&) {
        // Leaves the edit state that edit() entered, so the refused value is dropped.
        set_.cancel();
        return false;
    }
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= set_.fieldCount())
        return {};
    if (section < captions_.size() && !captions_[section].isEmpty())
        return captions_[section];
    return set_.field(section).name;
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && !readOnly_)
        f |= Qt::ItemIsEditable;
    return f;
}

}  // namespace orvane
