// orvane-update: the updater the version window starts. Its arguments are
// what the web service's getdownload.php gives, "--package NAME": it
// downloads that Debian package of the client, checks the maker's signature
// against the public key of the deployment settings and installs it through
// the system's package tool.
#include "core/Version.h"
#include "core/util/DeploymentSettings.h"
#include "core/util/UserError.h"
#include "maintenance/ClientUpdate.h"
#include "maintenance/ServiceClient.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>

#include <iostream>

namespace {

// Said on standard error and, when a display is there, in a box: the
// version window starts this program without a terminal.
void tell(const QString& text, bool failed)
{
    std::cerr << text.toStdString() << '\n';
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || !qobject_cast<QApplication*>(qApp))
        return;
    if (failed)
        QMessageBox::warning(nullptr, QStringLiteral("orvane-update"), text);
    else
        QMessageBox::information(nullptr, QStringLiteral("orvane-update"), text);
}

std::unique_ptr<QCoreApplication> makeApplication(int& argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return std::make_unique<QCoreApplication>(argc, argv);
    return std::make_unique<QApplication>(argc, argv);
}

}  // namespace

int main(int argc, char* argv[])
{
    const auto app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvane-update"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(orvane::kVersionLabel));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Downloads, checks and installs the client's signed package"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption package(QStringLiteral("package"), QStringLiteral("The package's file name."),
                                     QStringLiteral("name"));
    parser.addOption(package);
    parser.process(*app);

    QTemporaryDir folder;
    folder.setAutoRemove(false);  // kept when the package is installed by hand
    try {
        const orvane::DeploymentSettings deployment = orvane::DeploymentSettings::load();
        // "0": the version window could not ask the service for a package.
        const QString name =
            parser.isSet(package) ? parser.value(package) : parser.positionalArguments().value(0);
        const QString path = orvane::ClientUpdate::fetch(orvane::ServiceClient(deployment.serviceBaseUrl()),
                                                         name, deployment.packagePublicKey(), folder.path());
        const auto install = orvane::ClientUpdate::installCommand(path);
        if (!install) {
            tell(QStringLiteral("ตรวจลายมือชื่อแล้ว ติดตั้งด้วยคำสั่ง\n%1")
                     .arg(orvane::ClientUpdate::manualCommand(path)),
                 false);
            return 2;
        }
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(install->program, install->arguments);
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            tell(QStringLiteral("ติดตั้งไม่สำเร็จ ติดตั้งด้วยคำสั่ง\n%1").arg(orvane::ClientUpdate::manualCommand(path)),
                 true);
            return 1;
        }
        folder.remove();
        tell(QStringLiteral("ติดตั้งรุ่นใหม่แล้ว เปิดโปรแกรมได้"), false);
        return 0;
    } catch (const orvane::UserError& refused) {
        folder.remove();
        tell(refused.message(), true);
        return 1;
    } catch (const std::exception& error) {
        folder.remove();
        tell(QString::fromUtf8(error.what()), true);
        return 1;
    }
}
