#pragma once

#include "core/ui/LotPickerDialog.h"
#include "online/DwSelectProductInSubStock.h"

namespace orvane {

// The lot picker of an online issue over a DwSelectProductInSubStock: the
// lots of the latest summary with what each still holds; the first-expiring
// lot with stock carries a mark.
class DwSelectProductInSubStockForm : public LotPickerDialog {
    Q_OBJECT
public:
    DwSelectProductInSubStockForm(DataSource& dw, UiServices& ui, qint64 departmentId,
                                  QWidget* parent = nullptr);

private:
    void search() override;

    DwSelectProductInSubStock select_;
    qint64 departmentId_;
    QCheckBox* includeEmpty_;
};

}  // namespace orvane
