#pragma once

#include "stock/LotNoEditor.h"

#include "core/ui/EditorDialog.h"

class QLineEdit;

namespace orvane {

class BuddhistDateEdit;

// "แก้ไข Lot No": the lot number and expiry of one lot over a LotNoEditor;
// closes after a save.
class LotNoEditForm : public EditorDialog {
    Q_OBJECT
public:
    LotNoEditForm(DataSource& source, UiServices& ui, const LotNoEditor::Lot& lot, QWidget* parent = nullptr);
    ~LotNoEditForm() override;

private:
    void save();

    LotNoEditor editor_;
    LotNoEditor::Lot lot_;
    QLineEdit* lotNo_;
    BuddhistDateEdit* expire_;
};

}  // namespace orvane
