#pragma once

#include "core/ui/GridColumn.h"

#include <QAbstractTableModel>
#include <QVector>

namespace orvane {

class RecordSet;

// The declared columns of a grid over a RecordSet that the caller owns and
// keeps alive while the model is used. Editing a cell edits the record set
// (edit, set, post at that row), so the record set's change log records it.
// After changing the record set behind the model's back call reload().
//
// Roles: DisplayRole gives the shown text (formats, Buddhist-era dates),
// EditRole the record's value, CheckStateRole the check-box columns,
// DecorationRole the icon of IconWhenY columns.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridModel(RecordSet& records, QVector<GridColumn> columns, QObject* parent = nullptr);

    RecordSet& records() const { return records_; }
    const QVector<GridColumn>& columns() const { return columns_; }
    const GridColumn& column(int index) const { return columns_[index]; }
    // -1 when the column shows no field (row numbers) or the field is absent.
    int fieldOf(int column) const;

    void reload();
    // Sum of a column over all rows (nulls count as 0).
    double columnSum(int column) const;
    // The text the grid shows for a sum or any number in that column.
    QString formatNumber(int column, double value) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // The record set changed through the grid (footer sums follow it).
    void recordsEdited();

private:
    QString displayText(int row, int column) const;

    RecordSet& records_;
    QVector<GridColumn> columns_;
};

}  // namespace orvane
