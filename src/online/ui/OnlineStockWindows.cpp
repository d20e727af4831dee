/*
 * Registers the factories that open the stock receipt and issue windows by name, each tied to a
 * data centre connection fetched at the moment of opening.
 */
#include "online/ui/OnlineStockWindows.h"

#include "core/app/Workspace.h"
#include "core/ui/WindowRegistry.h"
#include "online/ui/DWSubStockOutForm.h"
#include "online/ui/DataCentreWindow.h"
#include "online/ui/DwSubStockInListForm.h"
#include "online/ui/DwSubStockInListIncomeForm.h"

namespace orvane {

// The registry stores the functions and runs them later, so they capture nothing and take what
// they need from the Workspace passed in.
void registerOnlineStockWindows(WindowRegistry& registry)
{
    registry.add(
        QStringLiteral("DwSubStockInListForm"),
        [](Workspace& ws, QWidget* parent) -> QWidget* {
            // Fetched on each opening; without a connection the factory returns null and no form
            // is built.
            DataSource* dw = dataCentreOrTell(ws);
            if (!dw)
                return nullptr;
            return new DwSubStockInListForm({dw, &ws.local(), &ws.session(), &ws.ui()}, parent);
        },
        WindowReach::DataCentre);
    registry.add(
        QStringLiteral("DwSubStockInListIncomeForm"),
        [](Workspace& ws, QWidget* parent) -> QWidget* {
            DataSource* dw = dataCentreOrTell(ws);
            if (!dw)
                return nullptr;
            // The braces fill the form's links by position, and this form takes no local source.
            return new DwSubStockInListIncomeForm({dw, &ws.session(), &ws.ui()}, parent);
        },
        WindowReach::DataCentre);
    registry.add(
        QStringLiteral("DWSubStockOutForm"),
        [](Workspace& ws, QWidget* parent) -> QWidget* {
            DataSource* dw = dataCentreOrTell(ws);
            if (!dw)
                return nullptr;
            // This one also needs the deployment settings, as the last link.
            return new DWSubStockOutForm({dw, &ws.local(), &ws.session(), &ws.ui(), &ws.deployment()},
                                         parent);
        },
        WindowReach::DataCentre);
}

}  // namespace orvane
