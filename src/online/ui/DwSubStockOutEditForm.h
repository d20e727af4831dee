#pragma once

#include "online/DwSubStockOutEditor.h"

#include "core/ui/EditorDialog.h"

class QLabel;
class QLineEdit;
class QSpinBox;

namespace orvane {

class BuddhistDateEdit;
class LookupCombo;
class RecordSetGrid;

// A new issue: lays out the header, the entry panel and the lines over a
// DwSubStockOutEditor; "เลือกสินค้า" opens the lot picker.
class DwSubStockOutEditForm : public EditorDialog {
    Q_OBJECT
public:
    DwSubStockOutEditForm(DataSource& dw, const SessionState& session, UiServices& ui, qint64 departmentId,
                          QWidget* parent = nullptr);
    // The date box commits its text when it loses the focus, also while the
    // dialog is being destroyed: it must not reach the editor then.
    ~DwSubStockOutEditForm() override;

    DwSubStockOutEditor& editor() { return editor_; }
    // Shows the editor's entry panel in the widgets.
    void showEntry();

private:
    void pickLot();
    void putEntry();
    void chooseReceiver();

    DataSource& dw_;
    UiServices& ui_;
    DwSubStockOutEditor editor_;
    BuddhistDateEdit* date_;
    LookupCombo* receiver_;
    QLineEdit* to_;
    QLabel* storeLabel_;
    LookupCombo* store_;
    QLineEdit* item_;
    QLineEdit* lot_;
    QSpinBox* qty_;
    QLabel* balance_;
    QLineEdit* price_;
    QLineEdit* receiptLine_;
    RecordSetGrid* grid_;
};

}  // namespace orvane
