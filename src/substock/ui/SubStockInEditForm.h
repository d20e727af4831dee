#pragma once

#include "substock/SubStockInEditor.h"
#include "substock/ui/SubStockUi.h"

#include "core/ui/EditorDialog.h"

class QLineEdit;

namespace orvane {

class BuddhistDateEdit;
class RecordSetGrid;

// A receipt into the local sub-stock over a SubStockInEditor: the delivery
// note number, the date and the lines. Typing in a line's "รายการ" opens the
// item picker with what was typed; Down on the last line, or entering an
// empty grid, adds a line.
class SubStockInEditForm : public EditorDialog {
    Q_OBJECT
public:
    SubStockInEditForm(SubStockLinks links, qint64 receiptId, QWidget* parent = nullptr);
    ~SubStockInEditForm() override;

    SubStockInEditor& editor() { return editor_; }
    RecordSetGrid* grid() const { return grid_; }
    // Opens the picker on the current line with `text` in its search box.
    void pickItem(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addLine();

    SubStockLinks links_;
    SubStockInEditor editor_;
    QLineEdit* docNo_;
    BuddhistDateEdit* date_;
    RecordSetGrid* grid_;
};

}  // namespace orvane
