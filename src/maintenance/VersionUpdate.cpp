/*
 * Asks the web service for the published version, starts an external updater, and publishes the
 * running version. The service answers in plain text: a version, the updater's arguments, or a
 * status. open must run before the version comparison means anything; download and publish do not
 * use its result.
 */
#include "maintenance/VersionUpdate.h"

#include "core/app/PasscodePrompt.h"
#include "core/util/DeploymentSettings.h"
#include "core/util/UiServices.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace orvane {

namespace {
const QString kProgramKey = QStringLiteral("program_name");
}  // namespace

VersionUpdate::VersionUpdate(const DeploymentSettings& deployment, Client client, UiServices& ui,
                             Launcher launcher)
    : deployment_(deployment),
      client_(std::move(client)),
      ui_(ui),
      launcher_(std::move(launcher)),
      service_(deployment.serviceBaseUrl(), std::chrono::seconds(10))
{
    service_.setBearerToken(deployment.publishToken());
}

void VersionUpdate::open()
{
    currentVersion_ = service_.text(QStringLiteral("datacenter/active/getcurrentversion.php"),
                                    {{kProgramKey, client_.programName}});
}

QString VersionUpdate::download()
{
    const QString commandLine = service_.text(QStringLiteral("datacenter/active/getdownload.php"),
                                              {{kProgramKey, client_.programName}});
    // The updater is looked for beside the client's executable, and the launcher is given the same
    // folder to start it in.
    const QString folder = QFileInfo(client_.executablePath).absolutePath();
    // splitCommand keeps a quoted part together: -p "my app" becomes the two arguments -p and my
    // app.
    const QString updater = QDir(folder).filePath(deployment_.updaterFileName());
    // The text is the updater's arguments, never a command for a shell.
    if (!launcher_(updater, QProcess::splitCommand(commandLine), folder))
        ui_.error(QStringLiteral("เริ่มโปรแกรมปรับรุ่น %1 ไม่ได้").arg(updater));
    // Returned even when the updater did not start; the error has been shown by then.
    return commandLine;
}

void VersionUpdate::publish()
{
    if (!askToolPasscode(ui_, deployment_))
        return;
    const QString answer = service_.text(QStringLiteral("datacenter/active/versionupdate.php"),
                                         {{kProgramKey, client_.programName},
                                          {QStringLiteral("version"), client_.runningVersion},
                                          {QStringLiteral("exe_name"), client_.executablePath}});
    // Only the exact text "1" counts as success, which shows no message.
    if (answer != QLatin1String("1"))
        ui_.message(QStringLiteral("Update Error %1 : %2").arg(client_.programName, client_.runningVersion));
}

}  // namespace orvane
