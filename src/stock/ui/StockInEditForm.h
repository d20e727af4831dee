#pragma once

#include "stock/StockInEditor.h"

#include "core/ui/EditorDialog.h"

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;

namespace orvane {

class BuddhistDateEdit;
class LookupCombo;
class RecordSetGrid;

// "รายการรับเข้า": a receipt over a StockInEditor. The item of a line is
// chosen in a searchable pop-up of display names (double click or Enter on
// "รายการ"); each confirmed cell runs its column's reaction. The supplier
// look-up offers "ผู้จำหน่ายใหม่…" (supplieriEditForm).
class StockInEditForm : public EditorDialog {
    Q_OBJECT
public:
    StockInEditForm(DataSource& source, const SessionState& session, UiServices& ui, qint64 receiptId,
                    const QString& type, QWidget* parent = nullptr);
    ~StockInEditForm() override;

    StockInEditor& editor() { return editor_; }
    // Shows the editor's header and lines after a change made outside the
    // widgets.
    void showHeader();
    void showLines();
    void addLine();
    void pickItem(int row);

private:
    void cellEdited(int row, int column);
    void newSupplier();
    void showReturns();
    void showHosxpPrice();

    DataSource& source_;
    UiServices& ui_;
    StockInEditor editor_;
    QLineEdit* docNo_;
    LookupCombo* supplier_;
    BuddhistDateEdit* date_;
    LookupCombo* store_;
    QDoubleSpinBox* vat_;
    QCheckBox* allItems_;
    QLineEdit* hosxpPrice_;
    RecordSetGrid* grid_;
};

}  // namespace orvane
