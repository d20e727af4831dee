#pragma once

#include "stock/CostUpdate.h"

#include <QDialog>

class QPlainTextEdit;

namespace orvane {

class RecordSetGrid;
class UiServices;

// The HIS's item costs from the latest purchases, over a CostUpdate: tabs
// "Drugitems" and "nondrugitems", a log and "Update".
class UpdateCostHosxPForm : public QDialog {
    Q_OBJECT
public:
    UpdateCostHosxPForm(DataSource& source, UiServices& ui, QWidget* parent = nullptr);
    void update();

private:
    CostUpdate costs_;
    UiServices& ui_;
    RecordSetGrid* drugs_;
    RecordSetGrid* supplies_;
    QPlainTextEdit* log_;
};

}  // namespace orvane
