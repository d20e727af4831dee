/*
 * Registers the windows of the core, online, report, export, stock, sub-stock and maintenance
 * subsystems in one registry, then gives the workspace its link to the data centre. Windows of a
 * further subsystem have to be registered here to reach both the program and its tests.
 */
#include "ClientAssembly.h"

#include "OnlineSessionLink.h"
#include "core/app/Workspace.h"
#include "core/ui/CoreWindows.h"
#include "core/ui/WindowRegistry.h"
#include "exports/ui/ExportWindows.h"
#include "maintenance/ui/MaintenanceWindows.h"
#include "online/ui/DashboardWindows.h"
#include "online/ui/OnlineStockWindows.h"
#include "online/ui/RequisitionWindows.h"
#include "online/ui/SummaryWindows.h"
#include "online/ui/UnitToolWindows.h"
#include "reports/ui/ReportWindows.h"
#include "substock/ui/SubStockWindows.h"
#include "stock/ui/StockWindows.h"

namespace orvane {

void assembleClient(Workspace& workspace, WindowRegistry& windows)
{
    registerCoreWindows(windows);
    registerRequisitionWindows(windows);
    registerOnlineStockWindows(windows);
    registerSummaryWindows(windows);
    registerUnitToolWindows(windows);
    registerReportWindows(windows);
    registerExportWindows(windows);
    registerSubStockWindows(windows);
    registerStockWindows(windows);
    registerMaintenanceWindows(windows);
    registerDashboardPanel(windows);
    // The workspace takes over the link, which holds no session until setUp() or reconnect() is
    // called.
    workspace.setOnline(std::make_unique<OnlineSessionLink>());
}

}  // namespace orvane
