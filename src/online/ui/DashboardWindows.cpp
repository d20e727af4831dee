/*
 * Registers a factory under the home panel's name. It runs later, per workspace, testing the
 * data-centre source before the department id and returning nullptr if either is missing.
 */
#include "online/ui/DashboardWindows.h"

#include "core/app/Workspace.h"
#include "core/ui/WindowRegistry.h"
#include "online/ui/UnitDashboardPanel.h"

namespace orvane {

void registerDashboardPanel(WindowRegistry& registry)
{
    registry.add(
        HomePanel::kName,
        [](Workspace& ws, QWidget* parent) -> QWidget* {
            DataSource* dw = ws.dataCentre();
            if (!dw || ws.session().dwDepartmentId <= 0)
                return nullptr;
            return new UnitDashboardPanel(*dw, ws.session().dwDepartmentId, parent);
        },
        WindowReach::DataCentre);
}

}  // namespace orvane
