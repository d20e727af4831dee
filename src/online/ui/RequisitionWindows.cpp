#include "online/ui/RequisitionWindows.h"

#include "core/app/Workspace.h"
#include "core/ui/WindowRegistry.h"
#include "online/DwPrList.h"
#include "online/ui/DWProductSubStockConfigForm.h"
#include "online/ui/DwPrListForm.h"

namespace orvane {

namespace {

// The data-centre source of the sign-in; nullptr (after the message) when
// the online session was never set up.
DataSource* dataCentre(Workspace& ws)
{
    DataSource* source = ws.dataCentre();
    if (!source)
        ws.ui().message(DwPrList::kNotConnected);
    return source;
}

}  // namespace

void registerRequisitionWindows(WindowRegistry& registry)
{
    registry.add(
        QStringLiteral("DwPrListForm"),
        [](Workspace& ws, QWidget* parent) -> QWidget* {
            DataSource* dw = dataCentre(ws);
            if (!dw)
                return nullptr;
            DwPrListForm::Links links;
            links.dw = dw;
            links.local = &ws.local();
            links.session = &ws.session();
            links.ui = &ws.ui();
            links.reconnect = [&ws] { ws.online()->reconnect(ws); };
            links.scriptHost = &ws.scriptHost();
            links.departmentLabel =
                ws.session().dwDepartmentId > 0 ? QString::number(ws.session().dwDepartmentId) : QString();
            return new DwPrListForm(std::move(links), parent);
        },
        WindowReach::DataCentre);
    registry.add(
        QStringLiteral("DWProductSubStockConfigForm"),
        [](Workspace& ws, QWidget* parent) -> QWidget* {
            DataSource* dw = dataCentre(ws);
            if (!dw)
                return nullptr;
            return new DWProductSubStockConfigForm(*dw, ws.local(), ws.session(), ws.ui(), parent);
        },
        WindowReach::DataCentre);
}

}  // namespace orvane
