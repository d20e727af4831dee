#pragma once

#include "substock/SubStockOutEditor.h"
#include "substock/ui/SubStockUi.h"

#include "core/ui/EditorDialog.h"

class QLabel;
class QLineEdit;
class QSpinBox;

namespace orvane {

class BuddhistDateEdit;
class LookupCombo;
class RecordSetGrid;

// A new issue out of a local sub-stock: the header with the permitted
// sub-stocks, the entry panel and the lines over a SubStockOutEditor;
// "เลือกสินค้า" opens the lot picker of the chosen sub-stock.
class SubStockOutEditForm : public EditorDialog {
    Q_OBJECT
public:
    explicit SubStockOutEditForm(SubStockLinks links, QWidget* parent = nullptr);
    ~SubStockOutEditForm() override;

    SubStockOutEditor& editor() { return editor_; }
    LookupCombo* departmentBox() const { return department_; }
    LookupCombo* receiverBox() const { return receiver_; }
    // Shows the editor's entry panel in the widgets.
    void showEntry();

private:
    void pickLot();
    void chooseReceiver();

    SubStockLinks links_;
    SubStockOutEditor editor_;
    QLineEdit* departmentId_;
    LookupCombo* department_;
    BuddhistDateEdit* date_;
    LookupCombo* receiver_;
    QLineEdit* to_;
    QLabel* storeLabel_;
    LookupCombo* store_;
    QLineEdit* icode_;
    QLineEdit* item_;
    QLineEdit* lot_;
    QSpinBox* qty_;
    QLabel* balance_;
    QLineEdit* lotId_;
    RecordSetGrid* grid_;
};

}  // namespace orvane
