/*
 * Registers the local sub-stock windows by name, each with a factory that builds the form from the
 * Workspace it is given. The links are put together at each creation, so the admin right is
 * checked anew for each window opened.
 */
#include "substock/ui/SubStockWindows.h"

#include "core/app/Workspace.h"
#include "core/ui/WindowRegistry.h"
#include "substock/ui/PermissionSubStockForm.h"
#include "substock/ui/ProductSubListForm.h"
#include "substock/ui/SubStockInListForm.h"
#include "substock/ui/SubStockOutForm.h"
#include "substock/ui/SummaryCheckPointForm.h"

namespace orvane {

namespace {

SubStockLinks linksOf(Workspace& ws)
{
    // The values follow the field order of SubStockLinks: local, session, ui, isAdmin. The first
    // three are addresses inside the Workspace, so it has to outlive the windows.
    return {&ws.local(), &ws.session(), &ws.ui(), ws.rights().checkAccessRight(QStringLiteral("ADMIN"))};
}

// Form needs a constructor that takes SubStockLinks and a parent widget; a new window type with
// one fits in without further code.
template <class Form>
WindowFactory factory()
{
    return [](Workspace& ws, QWidget* parent) -> QWidget* { return new Form(linksOf(ws), parent); };
}

}  // namespace

void registerSubStockWindows(WindowRegistry& registry)
{
    registry.add(QStringLiteral("SubStockInListForm"), factory<SubStockInListForm>());
    registry.add(QStringLiteral("SubStockOutForm"), factory<SubStockOutForm>());
    registry.add(QStringLiteral("ProductSubListForm"), factory<ProductSubListForm>());
    registry.add(QStringLiteral("SummaryCheckPointForm"), factory<SummaryCheckPointForm>());
    registry.add(QStringLiteral("PermissionSubStockForm"), factory<PermissionSubStockForm>());
}

}  // namespace orvane
