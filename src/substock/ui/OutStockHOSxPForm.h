#pragma once

#include "substock/OutStockHOSxP.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QSpinBox;

namespace orvane {

class RecordSetGrid;
class UiServices;

// "รายการจ่าย HOSxP": one item's dispensing of a month and the lots it
// used, first in first out (OutStockHOSxP). Showing the window runs "แสดง".
class OutStockHOSxPForm : public QDialog {
    Q_OBJECT
public:
    OutStockHOSxPForm(DataSource& source, UiServices& ui, QString icode, int buddhistYear, int month,
                      qint64 departmentId, QWidget* parent = nullptr);

    OutStockHOSxP& view() { return view_; }
    // "แสดง".
    void load();

private:
    void refresh();

    OutStockHOSxP view_;
    QString icode_;
    int year_;
    int month_;
    qint64 departmentId_;
    QLabel* drugName_;
    QLineEdit* lotNoUse_;
    QSpinBox* lotNoValue_;
    RecordSetGrid* grid_;
};

}  // namespace orvane
