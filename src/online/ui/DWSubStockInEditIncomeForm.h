#pragma once

#include "online/DwSubStockInIncomeEditor.h"

#include "core/ui/EditorDialog.h"

class QLabel;
class QLineEdit;

namespace orvane {

class BuddhistDateEdit;
class LookupCombo;
class RecordSetGrid;

// A receipt of goods from elsewhere: lays out the header, the receipt type
// and source, and the lines over a DwSubStockInIncomeEditor.
class DWSubStockInEditIncomeForm : public EditorDialog {
    Q_OBJECT
public:
    // receiptId 0 opens a new receipt of the department.
    DWSubStockInEditIncomeForm(DataSource& dw, const SessionState& session, UiServices& ui,
                               qint64 departmentId, qint64 receiptId, QWidget* parent = nullptr);
    // The date box commits its text when it loses the focus, also while the
    // dialog is being destroyed: it must not reach the editor then.
    ~DWSubStockInEditIncomeForm() override;

    DwSubStockInIncomeEditor& editor() { return editor_; }

private:
    void chooseType();
    void pickItem();
    void setHeader(QStringView field, const QVariant& value);

    DataSource& dw_;
    UiServices& ui_;
    DwSubStockInIncomeEditor editor_;
    QLineEdit* docNo_;
    BuddhistDateEdit* date_;
    LookupCombo* type_;
    QLabel* sourceLabel_;
    LookupCombo* source_;
    RecordSetGrid* grid_;
};

}  // namespace orvane
