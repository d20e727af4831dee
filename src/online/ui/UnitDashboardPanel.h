#pragma once

#include "core/ui/HomePanel.h"
#include "online/UnitDashboard.h"

#include <array>

class QChartView;
class QPushButton;
class QLabel;

namespace orvane {

class UiServices;

// The unit's dashboard beside the home page: one button per count of
// UnitDashboard (pressing it runs the command of the window concerned) and a
// chart of the last twelve months' dispensing of the ten most dispensed
// items. Reads again whenever it is shown; a read that fails leaves the
// figures empty and says why in the panel, not in a box, so that a sign-in
// never stops on it.
class UnitDashboardPanel : public HomePanel {
    Q_OBJECT
public:
    UnitDashboardPanel(DataSource& dw, qint64 departmentId, QWidget* parent = nullptr);

    void refresh();
    const UnitDashboard::Counts& counts() const { return counts_; }
    QPushButton* countButton(UnitDashboard::Count count) const { return buttons_[count]; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showChart(const UnitDashboard::Chart& chart);

    UnitDashboard dashboard_;
    UnitDashboard::Counts counts_{};
    std::array<QPushButton*, UnitDashboard::CountKinds> buttons_{};
    QLabel* problem_;
    QChartView* chart_;
};

}  // namespace orvane
