#pragma once

#include "substock/SelectProductInSubStock.h"

#include <QDialog>

class QLineEdit;

namespace orvane {

class RecordSetGrid;
class UiServices;

// The lot picker of a local issue over a SelectProductInSubStock: every lot
// of the sub-stock's card with its balance. "เลือก", "ปิด" and a double
// click all close it; the caller takes the current row however it closed.
class SelectProductInSubStockForm : public QDialog {
    Q_OBJECT
public:
    SelectProductInSubStockForm(DataSource& source, UiServices& ui, qint64 departmentId,
                                QWidget* parent = nullptr);

    // The rows; their cursor is on the current row of the grid.
    const RecordSet& rows();

private:
    void search();

    SelectProductInSubStock select_;
    qint64 departmentId_;
    QLineEdit* keyword_;
    RecordSetGrid* grid_;
};

}  // namespace orvane
