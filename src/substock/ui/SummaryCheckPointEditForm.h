#pragma once

#include "substock/SummaryCheckPointEditor.h"
#include "substock/ui/SubStockUi.h"

#include "core/data/RecordSet.h"

#include <QDialog>

class QCheckBox;

namespace orvane {

class RecordSetGrid;

// "รายการสรุปยอด OFF-Line": one month of the local sub-stock, its lines and
// the steps that compute them (SummaryCheckPointEditor); "บันทึก" saves and
// closes, "ลบ" deletes the month and closes.
class SummaryCheckPointEditForm : public QDialog {
    Q_OBJECT
public:
    SummaryCheckPointEditForm(SubStockLinks links, int buddhistYear, int month, QWidget* parent = nullptr);

    SummaryCheckPointEditor& editor() { return editor_; }
    RecordSetGrid* grid() const { return grid_; }

private:
    void step(void (SubStockMonthSummary::*action)());
    void refresh();

    SubStockLinks links_;
    SummaryCheckPointEditor editor_;
    RecordSet view_;
    QCheckBox* lock_;
    RecordSetGrid* grid_;
};

}  // namespace orvane
