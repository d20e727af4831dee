/*
 * Registers the factories that open the report designer by name, one over the workspace's local
 * source and one over its online source. Both point the designer at the application's folder and
 * at the temporary folder.
 */
#include "reports/ui/ReportDesignerWindows.h"

#include "core/app/Workspace.h"
#include "core/ui/WindowRegistry.h"
#include "core/util/UiServices.h"
#include "reports/ui/ReportDesignerForm.h"

#include <QCoreApplication>

namespace orvane {

void registerReportDesignerWindows(WindowRegistry& registry)
{
    registry.add(QStringLiteral("ReportDesignerForm"), [](Workspace& ws, QWidget* parent) -> QWidget* {
        return new reports::ReportDesignerForm(
            ws.local(), ws.ui(), QDir(QCoreApplication::applicationDirPath()), QDir::temp(), false, parent);
    });
    registry.add(QStringLiteral("DWReportDesignerForm"), [](Workspace& ws, QWidget* parent) -> QWidget* {
        DataSource* dw = ws.online() ? ws.online()->source() : nullptr;
        // Either the workspace has no online part or that part has no source; both end in the
        // message and no window.
        if (!dw) {
            ws.ui().message(QStringLiteral("DW Not Connect"));
            return nullptr;
        }
        return new reports::ReportDesignerForm(*dw, ws.ui(), QDir(QCoreApplication::applicationDirPath()),
                                               QDir::temp(), true, parent);
    });
}

}  // namespace orvane
