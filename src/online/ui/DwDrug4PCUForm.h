#pragma once

#include "online/DwDrug4PCU.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace orvane {

class RecordSetGrid;

// "จัดการรายการสินค้า": the hospital's items for units beside the unit's HIS
// item tables, the hospital's drug usages, and the pairing of the unit's
// online items with its own codes (DwDrug4PCU). Freed when closed.
class DwDrug4PCUForm : public QWidget {
    Q_OBJECT
public:
    DwDrug4PCUForm(DataSource& dw, DataSource& local, SessionState& session, UiServices& ui,
                   std::function<void()> reconnect, QWidget* parent = nullptr);

    DwDrug4PCU& drugList() { return list_; }
    RecordSetGrid* hospitalGrid() const { return hospital_; }
    RecordSetGrid* usageGrid() const { return usage_; }
    RecordSetGrid* matchGrid() const { return matches_; }

    void connectServer();
    void showHospitalList();
    void showUsage();
    void showMatches();

private:
    QWidget* makeHospitalTab();
    QWidget* makeUsageTab();
    QWidget* makeMatchTab();
    void showHospitalMenu(const QPoint& at);
    // Runs a pop-up action on the current row of the hospital list.
    void onCurrentItem(const std::function<void(int)>& action);
    void rebuildMatchGrid();
    void showStatus();

    UiServices& ui_;
    DwDrug4PCU list_;
    RecordSetGrid* hospital_ = nullptr;
    RecordSetGrid* usage_ = nullptr;
    RecordSetGrid* matches_ = nullptr;
    QVBoxLayout* usageArea_ = nullptr;
    QVBoxLayout* matchArea_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace orvane
