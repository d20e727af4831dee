#pragma once

#include "online/DwSubstockinPCUEditor.h"

#include "core/ui/EditorDialog.h"

namespace orvane {

class RecordSetGrid;
class UiServices;

// The price correction of a receipt's lines over a DwSubstockinPCUEditor:
// only "ราคาทุนต่อหน่วย" is editable.
class DwSubstockinPCUEditForm : public EditorDialog {
    Q_OBJECT
public:
    DwSubstockinPCUEditForm(DataSource& dw, UiServices& ui, qint64 receiptId, QWidget* parent = nullptr);

    DwSubstockinPCUEditor& editor() { return editor_; }

private:
    DwSubstockinPCUEditor editor_;
    RecordSetGrid* grid_;
};

}  // namespace orvane
