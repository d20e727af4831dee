#pragma once

#include <QWidget>

class QTableView;

namespace orvane {

class GridModel;

// The footer strip under a grid: each summed column's total, right-aligned
// under that column, following the column widths and horizontal scrolling.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    GridFooter(QTableView& view, GridModel& model, QWidget* parent = nullptr);

    QString textOf(int column) const;  // "" for columns without a sum
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTableView& view_;
    GridModel& model_;
};

}  // namespace orvane
