/*
 * Ties window names to functions that create the windows. Registering creates no window: each
 * function runs when the registry calls it, takes what it needs from the Workspace it is given at
 * that moment, and returns a new widget under the given parent. The lambdas capture nothing, so
 * they hold no state between calls.
 */
#include "stock/ui/StockWindows.h"

#include "core/app/Workspace.h"
#include "core/ui/WindowRegistry.h"
#include "stock/ExpireAlert.h"
#include "stock/ui/ExpireAlertForm.h"
#include "stock/ui/ProductConfigForm.h"
#include "stock/ui/ProductListForm.h"
#include "stock/ui/StockAdjustForm.h"
#include "stock/ui/StockInListForm.h"
#include "stock/ui/StockOutForm.h"

namespace orvane {

namespace {

// The order must follow the fields of StockWindowLinks: local, session, ui. The pointers refer to
// the workspace's own objects, so a window must not outlive them.
StockWindowLinks linksOf(Workspace& ws)
{
    return {&ws.local(), &ws.session(), &ws.ui()};
}

}  // namespace

void registerStockWindows(WindowRegistry& registry)
{
    registry.add(QStringLiteral("StockInListForm"), [](Workspace& ws, QWidget* parent) -> QWidget* {
        return new StockInListForm(linksOf(ws), parent);
    });
    registry.add(QStringLiteral("StockOutForm"), [](Workspace& ws, QWidget* parent) -> QWidget* {
        return new StockOutForm(linksOf(ws), parent);
    });
    registry.add(QStringLiteral("ProductListForm"), [](Workspace& ws, QWidget* parent) -> QWidget* {
        return new ProductListForm(linksOf(ws), parent);
    });
    registry.add(QStringLiteral("ProductConfigForm"), [](Workspace& ws, QWidget* parent) -> QWidget* {
        return new ProductConfigForm(ws.local(), ws.dataCentre(), ws.session().dwDepartmentId, ws.ui(),
                                     parent);
    });
    registry.add(QStringLiteral("StockAdjustForm"), [](Workspace& ws, QWidget* parent) -> QWidget* {
        return new StockAdjustForm(ws.local(), ws.session(), ws.ui(), 0, parent);
    });
    registry.add(QStringLiteral("ExpireAlertForm"), [](Workspace& ws, QWidget* parent) -> QWidget* {
        bool ok = false;
        // ok becomes false for empty or non-numeric text, and the default number of months is
        // used. A stored "0" is a valid number and is passed on as 0.
        const int months = ws.settings().value(QStringLiteral("Q"), ExpireAlert::kSettingKey).toInt(&ok);
        return new ExpireAlertForm(ws.local(), ws.ui(), ok ? months : ExpireAlert::kDefaultMonths, parent);
    });
}

}  // namespace orvane
