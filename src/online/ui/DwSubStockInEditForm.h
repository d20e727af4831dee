#pragma once

#include "online/DwSubStockInEditor.h"

#include "core/ui/EditorDialog.h"

namespace orvane {

class BuddhistDateEdit;
class RecordSetGrid;

// The receipt of one hospital issue: lays out the receipt over a
// DwSubStockInEditor; only the receipt date can be changed.
class DwSubStockInEditForm : public EditorDialog {
    Q_OBJECT
public:
    DwSubStockInEditForm(DataSource& dw, const SessionState& session, UiServices& ui, qint64 stockoutId,
                         QWidget* parent = nullptr);
    // The date box commits its text when it loses the focus, also while the
    // dialog is being destroyed: it must not reach the editor then.
    ~DwSubStockInEditForm() override;

    DwSubStockInEditor& editor() { return editor_; }

private:
    DwSubStockInEditor editor_;
    BuddhistDateEdit* date_;
    RecordSetGrid* grid_;
};

}  // namespace orvane
