#pragma once

#include "stock/ProductConfig.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;

namespace orvane {

class RecordSetGrid;

// "กำหนดค่า" of the main store over a ProductConfig: the sub-stock product
// settings with their editor, the refresh from the HIS items and their link
// to the unit's department on the data-centre server.
class ProductConfigForm : public QWidget {
    Q_OBJECT
public:
    ProductConfigForm(DataSource& local, DataSource* dw, qint64 departmentId, UiServices& ui,
                      QWidget* parent = nullptr);

private:
    void showList();
    void editItem(const QString& icode);

    DataSource& local_;
    UiServices& ui_;
    ProductConfig config_;
    QLineEdit* search_;
    QCheckBox* replace_;
    RecordSetGrid* items_;
};

}  // namespace orvane
