#pragma once

#include "substock/SubStockAdjust.h"
#include "substock/ui/SubStockUi.h"

#include "core/ui/EditorDialog.h"

class QLineEdit;
class QSpinBox;

namespace orvane {

class BuddhistDateEdit;
class RecordSetGrid;

// "ปรับยอด": one lot of a local sub-stock set to a counted balance
// (SubStockAdjust), with its card lines and the counting aid.
class SubStockAdjustForm : public EditorDialog {
    Q_OBJECT
public:
    // The caller checks open() succeeded through adjust().lotLines().
    SubStockAdjustForm(SubStockLinks links, qint64 lotId, qint64 departmentId, QWidget* parent = nullptr);
    ~SubStockAdjustForm() override;

    SubStockAdjust& adjust() { return adjust_; }
    QSpinBox* trueStockBox() const { return trueStock_; }

private:
    void showFigures();

    SubStockAdjust adjust_;
    BuddhistDateEdit* date_;
    QSpinBox* newBalance_;
    QLineEdit* qtyIn_;
    QLineEdit* qtyOut_;
    QLineEdit* lotNo_;
    QLineEdit* lotBalance_;
    QLineEdit* itemBalance_;
    QSpinBox* trueStock_;
    QLineEdit* adjustValue_;
    RecordSetGrid* grid_;
};

}  // namespace orvane
