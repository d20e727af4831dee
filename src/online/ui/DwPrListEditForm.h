#pragma once

#include "online/DwPrListEditor.h"

#include "core/ui/EditorDialog.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace orvane {

class BuddhistDateEdit;
class LookupCombo;
class RecordSetGrid;

// The requisition editor window: lays out the header, the lines and the
// buttons over a DwPrListEditor and forwards the user's actions to it.
class DwPrListEditForm : public EditorDialog {
    Q_OBJECT
public:
    // requisitionId 0 opens a new requisition of the department.
    DwPrListEditForm(DataSource& dw, DataSource& local, const SessionState& session, UiServices& ui,
                     qint64 departmentId, qint64 requisitionId, QWidget* parent = nullptr);

    DwPrListEditor& editor() { return editor_; }

protected:
    // Entering the empty line grid gives it its first line.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showHeader();
    void pickItem();
    void onSave();

    DataSource& dw_;
    UiServices& ui_;
    // Declared before the widgets made in the initialiser list: the event
    // filter reads it while they are made.
    RecordSetGrid* grid_ = nullptr;
    DwPrListEditor editor_;
    QLineEdit* docNo_;
    BuddhistDateEdit* date_;
    BuddhistDateEdit* useDate_;
    LookupCombo* store_;
    QCheckBox* approve_;
    QSpinBox* targetMonths_;
};

}  // namespace orvane
