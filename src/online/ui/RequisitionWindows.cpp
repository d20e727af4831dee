/*
 * Gives the registry one factory per window, run when a window has to be built. A factory first
 * asks for the data-centre connection and returns null without one, so no form here is built
 * without a live source. Otherwise it hands the form pointers or references into the workspace,
 * which must therefore outlive the form.
 */
#include "online/ui/RequisitionWindows.h"

#include "core/app/Workspace.h"
#include "core/ui/WindowRegistry.h"
#include "online/ui/DWProductSubStockConfigForm.h"
#include "online/ui/DataCentreWindow.h"
#include "online/ui/DwHospitalRequisitionForm.h"
#include "online/ui/DwPrListForm.h"

namespace orvane {

void registerRequisitionWindows(WindowRegistry& registry)
{
    registry.add(
        QStringLiteral("DwPrListForm"),
        [](Workspace& ws, QWidget* parent) -> QWidget* {
            // Comes before the form is built because the form takes the source as given; on null
            // the factory simply ends.
            DataSource* dw = dataCentreOrTell(ws);
            if (!dw)
                return nullptr;
            DwPrListForm::Links links;
            links.dw = dw;
            links.local = &ws.local();
            links.session = &ws.session();
            links.ui = &ws.ui();
            // Captures the workspace by reference and looks up the online link at call time, not
            // when the form opens.
            links.reconnect = [&ws] { ws.online()->reconnect(ws); };
            links.scriptHost = &ws.scriptHost();
            // An id of 0 or below gives an empty label; 12 gives "12".
            links.departmentLabel =
                ws.session().dwDepartmentId > 0 ? QString::number(ws.session().dwDepartmentId) : QString();
            return new DwPrListForm(std::move(links), parent);
        },
        WindowReach::DataCentre);
    registry.add(
        QStringLiteral("DwHospitalRequisitionForm"),
        [](Workspace& ws, QWidget* parent) -> QWidget* {
            DataSource* dw = dataCentreOrTell(ws);
            if (!dw)
                return nullptr;
            DwHospitalRequisitionForm::Links links;
            links.dw = dw;
            links.local = &ws.local();
            links.session = &ws.session();
            links.ui = &ws.ui();
            links.scriptHost = &ws.scriptHost();
            return new DwHospitalRequisitionForm(std::move(links), parent);
        },
        WindowReach::DataCentre);
    registry.add(
        QStringLiteral("DWProductSubStockConfigForm"),
        [](Workspace& ws, QWidget* parent) -> QWidget* {
            DataSource* dw = dataCentreOrTell(ws);
            if (!dw)
                return nullptr;
            return new DWProductSubStockConfigForm(*dw, ws.local(), ws.session(), ws.ui(), parent);
        },
        WindowReach::DataCentre);
}

}  // namespace orvane
