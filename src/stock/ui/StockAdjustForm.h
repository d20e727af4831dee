#pragma once

#include "stock/StockAdjustEditor.h"

#include <QDialog>

class QGroupBox;
class QPushButton;
class QLabel;
class QSpinBox;

namespace orvane {

class BuddhistDateEdit;
class LookupCombo;
class RecordSetGrid;

// "ปรับยอด": the adjustment of one lot to a counted balance over a
// StockAdjustEditor; every change of "ปรับเป็น" recomputes. Opened without
// a lot (from the ribbon) it first asks for one: the store, then
// "เลือกสินค้า" opens the store's lot picker.
class StockAdjustForm : public QDialog {
    Q_OBJECT
public:
    StockAdjustForm(DataSource& source, const SessionState& session, UiServices& ui, qint64 lotId = 0,
                    QWidget* parent = nullptr);
    ~StockAdjustForm() override;

    StockAdjustEditor& editor() { return editor_; }
    // Opens the adjustment on a lot (also after the lot picker).
    void openLot(qint64 lotId);
    void setTarget(int target);

private:
    void chooseLot();
    void showResult();

    DataSource& source_;
    UiServices& ui_;
    StockAdjustEditor editor_;
    LookupCombo* store_;
    QGroupBox* lotGroup_;
    QLabel* name_;
    QLabel* icode_;
    QLabel* lotNo_;
    QLabel* lotId_;
    QLabel* lotBalance_;
    QLabel* itemBalance_;
    QSpinBox* target_;
    BuddhistDateEdit* date_;
    QLabel* qtyIn_;
    QLabel* qtyOut_;
    QLabel* newBalance_;
    QLabel* newLotBalance_;
    QPushButton* save_;
    RecordSetGrid* lines_;
};

}  // namespace orvane
