/*
 * Registers factories for two tools, both of which return null without a data-centre connection.
 * The first form shares the workspace's source, while the second is given a session opened just
 * for it.
 */
#include "online/ui/UnitToolWindows.h"

#include "core/app/OnlineLink.h"
#include "core/app/Workspace.h"
#include "core/ui/WindowRegistry.h"
#include "online/ui/DataCentreWindow.h"
#include "online/ui/DwDrug4PCUForm.h"
#include "online/ui/DwSQLQueryForm.h"

namespace orvane {

void registerUnitToolWindows(WindowRegistry& registry)
{
    registry.add(
        QStringLiteral("DwDrug4PCUForm"),
        [](Workspace& ws, QWidget* parent) -> QWidget* {
            DataSource* dw = dataCentreOrTell(ws);
            if (!dw)
                return nullptr;
            // The reconnect callback keeps a reference to the workspace, which must outlive the
            // form.
            return new DwDrug4PCUForm(
                *dw, ws.local(), ws.session(), ws.ui(), [&ws] { ws.online()->reconnect(ws); }, parent);
        },
        WindowReach::DataCentre);
    registry.add(
        QStringLiteral("DwSQLQueryForm"),
        [](Workspace& ws, QWidget* parent) -> QWidget* {
            // Serves purely as a check that the connection exists; the source it returns is not
            // passed on.
            if (!dataCentreOrTell(ws))
                return nullptr;
            // A session of its own: the tool's "use" must not move the windows'.
            return new DwSQLQueryForm(ws.online()->openSession(), ws.ui(), parent);
        },
        WindowReach::DataCentre);
}

}  // namespace orvane
