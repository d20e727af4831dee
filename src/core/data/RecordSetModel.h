#pragma once

#include "core/data/RecordSet.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace orvane {

// A table model over a record set for grids: one column per field, one row
// per record. Display and edit roles give valueAt(); an edit goes through
// the record set (moveTo, edit, setValue, post), so it is logged like any
// other. The record set must outlive the model. Whoever changes the record
// set's rows or fields other than through the model calls reload().
class RecordSetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit RecordSetModel(RecordSet& set, QObject* parent = nullptr);

    RecordSet& recordSet() const { return set_; }
    void reload();

    // Header captions; a column without one shows its field name.
    void setCaptions(const QStringList& captions);
    void setCaption(int column, const QString& caption);
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // False when the value does not fit the field; the record set is left as it was.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    RecordSet& set_;
    QStringList captions_;
    bool readOnly_ = false;
};

}  // namespace orvane
