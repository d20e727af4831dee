#pragma once

#include "online/DwSelectProductInSubStock.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace orvane {

class RecordSetGrid;
class UiServices;

// The lot picker of an issue over a DwSelectProductInSubStock: the lots of
// the latest summary with what each still holds; the first-expiring lot with
// stock carries a mark. "เลือก", "ปิด" and a double click all close it; the
// caller takes the current row however it was closed.
class DwSelectProductInSubStockForm : public QDialog {
    Q_OBJECT
public:
    DwSelectProductInSubStockForm(DataSource& dw, UiServices& ui, qint64 departmentId,
                                  QWidget* parent = nullptr);

    // The rows; their cursor is on the current row of the grid.
    const RecordSet& rows();

private:
    void search();

    DwSelectProductInSubStock select_;
    qint64 departmentId_;
    QLineEdit* keyword_;
    QCheckBox* includeEmpty_;
    RecordSetGrid* grid_;
};

}  // namespace orvane
