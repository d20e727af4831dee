#pragma once

#include "core/ui/LotPickerDialog.h"
#include "substock/SelectProductInSubStock.h"

namespace orvane {

// The lot picker of a local issue over a SelectProductInSubStock: every lot
// of the sub-stock's card with its balance.
class SelectProductInSubStockForm : public LotPickerDialog {
    Q_OBJECT
public:
    SelectProductInSubStockForm(DataSource& source, UiServices& ui, qint64 departmentId,
                                QWidget* parent = nullptr);

private:
    void search() override;

    SelectProductInSubStock select_;
    qint64 departmentId_;
};

}  // namespace orvane
