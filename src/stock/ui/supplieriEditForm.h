#pragma once

#include "stock/SupplierEditor.h"

#include "core/ui/EditorDialog.h"

namespace orvane {

// "รายชื่อผู้จำหน่าย": one supplier over a SupplierEditor; opened with a
// supplier id, 0 for a new one (the receipt editor's "ผู้จำหน่ายใหม่…").
class supplieriEditForm : public EditorDialog {
    Q_OBJECT
public:
    supplieriEditForm(DataSource& source, UiServices& ui, qint64 supplierId, QWidget* parent = nullptr);
    SupplierEditor& editor() { return editor_; }

private:
    SupplierEditor editor_;
};

}  // namespace orvane
