#pragma once

#include "stock/SelectProductInStock.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace orvane {

class RecordSetGrid;
class UiServices;

// The lot picker of a main store ("เลือกรายการจ่าย") over a
// SelectProductInStock: every change of the search text or of a check box
// searches again. "เลือก", "ปิด" and a double click all close it; the
// caller takes rows() at its current row.
class SelectProductInStockForm : public QDialog {
    Q_OBJECT
public:
    SelectProductInStockForm(DataSource& source, UiServices& ui, qint64 store, QWidget* parent = nullptr);

    // The rows with the cursor on the grid's current row.
    const RecordSet& rows();
    void setIncludeEmpty(bool on);

private:
    void search();

    SelectProductInStock select_;
    qint64 store_;
    QLineEdit* keyword_;
    QCheckBox* outStock_;
    QCheckBox* cancelled_;
    RecordSetGrid* grid_;
};

}  // namespace orvane
