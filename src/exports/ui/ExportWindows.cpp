/*
 * Ties five window names to factories that build each form only when it is asked for, from the
 * workspace handed to the factory. All of them work on the local data source, and the three that
 * take a folder get the program's own.
 */
#include "exports/ui/ExportWindows.h"

#include "core/app/Workspace.h"
#include "core/ui/WindowRegistry.h"
#include "exports/ui/CheckCIDFoundForm.h"
#include "exports/ui/DrugCatalogForm.h"
#include "exports/ui/pttypeForm.h"
#include "exports/ui/sksExportForm.h"
#include "exports/ui/sks_csvForm.h"

#include <QCoreApplication>

namespace orvane {

namespace {

// The folder of the executable, not the current directory, so the place does not depend on where
// the program was started.
QDir clientFolder()
{
    return QDir(QCoreApplication::applicationDirPath());
}

}  // namespace

void registerExportWindows(WindowRegistry& registry)
{
    registry.add(QStringLiteral("DrugCatalogForm"), [](Workspace& ws, QWidget* parent) -> QWidget* {
        return new DrugCatalogForm(ws.local(), ws.ui(), clientFolder(), parent);
    });
    registry.add(QStringLiteral("sks_csvForm"), [](Workspace& ws, QWidget* parent) -> QWidget* {
        return new sks_csvForm(ws.local(), ws.ui(), clientFolder(), parent);
    });
    registry.add(QStringLiteral("sksExportForm"), [](Workspace& ws, QWidget* parent) -> QWidget* {
        return new sksExportForm(ws.local(), ws.session(), ws.ui(), clientFolder(), parent);
    });
    registry.add(QStringLiteral("CheckCIDFoundForm"), [](Workspace& ws, QWidget* parent) -> QWidget* {
        return new CheckCIDFoundForm(ws.local(), ws.ui(), parent);
    });
    // The local tables show whatever the data centre does; "Refresh"
    // connects anew each time.
    registry.add(QStringLiteral("pttypeForm"), [](Workspace& ws, QWidget* parent) -> QWidget* {
        // The callback holds the workspace by reference, so the workspace must outlive the form.
        return new pttypeForm(
            ws.local(), ws.ui(),
            [&ws]() -> DataSource* {
                // Reconnecting comes before dwConnected is read, so the answer reflects the new
                // attempt. Without an online link the flag is used as it stands, and a null result
                // means there is no data centre to read.
                if (OnlineLink* online = ws.online())
                    online->reconnect(ws);
                return ws.session().dwConnected ? ws.dataCentre() : nullptr;
            },
            parent);
    });
}

}  // namespace orvane
