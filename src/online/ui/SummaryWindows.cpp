/*
 * Registers a factory that builds the form from workspace parts, or returns null when there is no
 * data-centre connection.
 */
#include "online/ui/SummaryWindows.h"

#include "core/app/Workspace.h"
#include "core/ui/WindowRegistry.h"
#include "online/ui/DataCentreWindow.h"
#include "online/ui/DwSummaryCheckPointForm.h"

namespace orvane {

void registerSummaryWindows(WindowRegistry& registry)
{
    registry.add(QStringLiteral("DwSummaryCheckPointForm"), [](Workspace& ws, QWidget* parent) -> QWidget* {
        DataSource* dw = dataCentreOrTell(ws);
        if (!dw)
            return nullptr;
        DwSummaryCheckPointForm::Links links;
        links.dw = dw;
        links.local = &ws.local();
        links.session = &ws.session();
        links.ui = &ws.ui();
        links.deployment = &ws.deployment();
        // The right is checked once, as the form opens; a later change of rights does not reach a
        // form already open.
        links.isAdmin = ws.rights().checkAccessRight(QStringLiteral("ADMIN"));
        return new DwSummaryCheckPointForm(std::move(links), parent);
    });
}

}  // namespace orvane
