#pragma once

#include "core/ui/EditorDialog.h"
#include "stock/ProductConfig.h"

namespace orvane {

// "กำหนดค่าสินค่า": one settings row over a ProductConfigEditor; opened with
// an item code, empty for a new row.
class ProductConfigEditForm : public EditorDialog {
    Q_OBJECT
public:
    ProductConfigEditForm(DataSource& local, UiServices& ui, const QString& icode, QWidget* parent = nullptr);
    ProductConfigEditor& editor() { return editor_; }

private:
    ProductConfigEditor editor_;
};

}  // namespace orvane
