#include "core/ui/CoreWindows.h"

#include "core/app/OnlineLink.h"
#include "core/app/PostgresSettings.h"
#include "core/app/Workspace.h"
#include "core/db/CheckConnection.h"
#include "core/ui/HOSoSConnectionSettingForm.h"
#include "core/ui/PasswordFixForm.h"
#include "core/ui/SQLQueryForm.h"
#include "core/ui/ScriptCenterForm.h"
#include "core/ui/WindowRegistry.h"

namespace orvane {

void registerCoreWindows(WindowRegistry& registry)
{
    registry.add(QStringLiteral("PasswordFixForm"), [](Workspace& ws, QWidget* parent) -> QWidget* {
        if (ws.hisName() == QLatin1String("POSTGRESQL")) {
            if (!ws.pg().main().isOpen())
                ws.openPostgres();
            return new PasswordFixForm(PasswordRepair(ws.pg(), ws.ui()), ws.ui(), parent);
        }
        checkConnection(ws.mysql(), ws.settings(), ws.cipher(), ws.session());
        const bool upperCase =
            ws.settings().value(QStringLiteral("Q"), QStringLiteral("USE_HOSXP_V4")) == QLatin1String("Y");
        return new PasswordFixForm(PasswordRepair(ws.local(), ws.ui(), upperCase), ws.ui(), parent);
    });
    registry.add(QStringLiteral("HOSoSConnectionSettingForm"),
                 [](Workspace& ws, QWidget* parent) -> QWidget* {
                     return new HOSoSConnectionSettingForm(
                         Settings(PostgresSettings::defaultFilePath()), ws.cipher(), ws.ui(),
                         [&ws](const PostgresSettings&) { ws.openPostgres(); }, parent);
                 });
    registry.add(QStringLiteral("ScriptCenterForm"), [](Workspace& ws, QWidget* parent) -> QWidget* {
        // The script library lives on the data-centre server; offline the
        // window still runs scripts on the local database.
        DataSource* library = ws.dataCentre();
        return new ScriptCenterForm(ws.local(), library, ws.ui(), parent);
    });
    registry.add(QStringLiteral("SQLQueryForm"), [](Workspace& ws, QWidget* parent) -> QWidget* {
        return new SQLQueryForm(ws.local(), ws.ui(), parent);
    });
}

}  // namespace orvane
