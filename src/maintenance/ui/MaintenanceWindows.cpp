#include "maintenance/ui/MaintenanceWindows.h"

#include "core/Version.h"
#include "core/app/Workspace.h"
#include "core/ui/WindowRegistry.h"
#include "maintenance/ui/UpgradeStructureForm.h"
#include "maintenance/ui/VersionUpdateForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace orvane {

namespace {

// The definition files and data files of the structure window: a folder the
// user may write (the program's own folder is not, once installed).
QString workFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(folder);
    return folder;
}

bool startDetached(const QString& program, const QStringList& arguments, const QString& folder)
{
    return QProcess::startDetached(program, arguments, folder);
}

}  // namespace

void registerMaintenanceWindows(WindowRegistry& registry)
{
    registry.add(QStringLiteral("UpgradeStructureForm"), [](Workspace& ws, QWidget* parent) -> QWidget* {
        return new UpgradeStructureForm(ws.local(), ws.ui(), ws.deployment(), ws.session().programName,
                                        workFolder(), parent);
    });
    registry.add(QStringLiteral("VersionUpdateForm"), [](Workspace& ws, QWidget* parent) -> QWidget* {
        VersionUpdate::Client client{ws.session().programName, QString::fromLatin1(kVersionLabel),
                                     QCoreApplication::applicationFilePath()};
        // The updater replaces the client: the client ends shortly after it starts.
        const auto closeClient = [] { QTimer::singleShot(50, qApp, &QCoreApplication::quit); };
        return new VersionUpdateForm(ws.deployment(), std::move(client), ws.ui(), startDetached, closeClient,
                                     parent);
    });
}

}  // namespace orvane
