#pragma once

#include "online/DWSubStockOutEditPrice.h"

#include <QDialog>

class QDoubleSpinBox;

namespace orvane {

class UiServices;

// The price correction of one issue line over a DWSubStockOutEditPrice.
class DWSubStockOutEditPriceForm : public QDialog {
    Q_OBJECT
public:
    DWSubStockOutEditPriceForm(DataSource& dw, UiServices& ui, qint64 lineId, QWidget* parent = nullptr);

    DWSubStockOutEditPrice& editor() { return editor_; }

private:
    DWSubStockOutEditPrice editor_;
    QDoubleSpinBox* price_;
};

}  // namespace orvane
