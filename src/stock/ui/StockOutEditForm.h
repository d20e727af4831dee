#pragma once

#include "stock/StockOutEditor.h"

#include "core/ui/EditorDialog.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace orvane {

class BuddhistDateEdit;
class LookupCombo;
class RecordSetGrid;

// "รายการจ่าย": an issue over a StockOutEditor: the header (disabled when
// lines are added to a saved issue), the lot being entered ("เลือกสินค้า"
// opens SelectProductInStockForm) and the lines.
class StockOutEditForm : public EditorDialog {
    Q_OBJECT
public:
    StockOutEditForm(DataSource& source, const SessionState& session, UiServices& ui, qint64 issueId,
                     QWidget* parent = nullptr);
    ~StockOutEditForm() override;

    StockOutEditor& editor() { return editor_; }
    // Shows the editor's header and entry in the widgets.
    void showHeader();
    void showEntry();

private:
    void pickLot();
    void putEntry();

    DataSource& source_;
    UiServices& ui_;
    StockOutEditor editor_;
    BuddhistDateEdit* date_;
    LookupCombo* store_;
    LookupCombo* department_;
    QLineEdit* storeId_;
    QLineEdit* departmentId_;
    QLineEdit* item_;
    QLineEdit* lot_;
    QSpinBox* qty_;
    QLabel* balance_;
    QLineEdit* price_;
    QLineEdit* lotId_;
    RecordSetGrid* grid_;
};

}  // namespace orvane
