#pragma once

#include "core/ui/GridColumn.h"

#include <QWidget>

class QTableView;

namespace orvane {

class GridFooter;
class GridModel;
class RecordSet;

// A grid over a RecordSet with declared columns, and a footer of sums for
// the columns that ask for one. The record set is owned by the caller (the
// window's domain class) and must outlive the grid. The current row of the
// grid is the record set's cursor.
class RecordSetGrid : public QWidget {
    Q_OBJECT
public:
    RecordSetGrid(RecordSet& records, QVector<GridColumn> columns, QWidget* parent = nullptr);

    QTableView* view() const { return view_; }
    GridModel* model() const { return model_; }
    // Call after the record set was reloaded or changed outside the grid.
    void reload();
    int currentRow() const;
    void setCurrentRow(int row);

signals:
    void rowActivated(int row);  // double click or Enter
    void currentRowChanged(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitColumns();

    GridModel* model_;
    QTableView* view_;
    GridFooter* footer_ = nullptr;
};

}  // namespace orvane
