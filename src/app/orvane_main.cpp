#include "OnlineSessionLink.h"
#include "core/Version.h"
#include "core/app/Workspace.h"
#include "core/ui/Application.h"
#include "core/ui/CoreWindows.h"
#include "core/ui/MainForm.h"
#include "core/ui/QtUiServices.h"
#include "core/ui/Themes.h"
#include "core/ui/WindowRegistry.h"
#include "online/ui/OnlineStockWindows.h"
#include "online/ui/RequisitionWindows.h"
#include "reports/ui/ReportWindows.h"

#include <QCommandLineParser>
#include <QScreen>
#include <QTimer>

int main(int argc, char* argv[])
{
    orvane::Application app(argc, argv);
    orvane::Application::setApplicationName(QString::fromLatin1(orvane::kProgramName));
    orvane::Application::setApplicationVersion(QString::fromLatin1(orvane::kVersionLabel));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("ORVANE drug and supply stock client"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption show(QStringLiteral("show"),
                                  QStringLiteral("Open this window at start instead of the login sequence "
                                                 "(LoginForm, ConnectionSettingForm, DebugWindowForm, ...)."),
                                  QStringLiteral("window"));
    parser.addOption(show);
    parser.process(app);

    orvane::applyTheme(orvane::kDefaultTheme);
    orvane::QtUiServices ui;
    orvane::Workspace workspace(orvane::Settings(orvane::Settings::defaultFilePath()),
                                orvane::DeploymentSettings::load(), ui);
    orvane::WindowRegistry windows;
    orvane::registerCoreWindows(windows);
    orvane::registerRequisitionWindows(windows);
    orvane::registerOnlineStockWindows(windows);
    orvane::registerReportWindows(windows);
    workspace.setOnline(std::make_unique<orvane::OnlineSessionLink>());

    orvane::MainForm mainForm(workspace, windows, ui);
    ui.setParent(&mainForm);
    ui.setProgressBar(mainForm.progressBar());
    if (parser.isSet(show)) {
        mainForm.setLoginOnShow(false);
        const QString window = parser.value(show);
        QTimer::singleShot(200, &mainForm, [&mainForm, window] { mainForm.openNamedWindow(window); });
    }
    // Without a window manager (a bare X display) maximising does nothing.
    mainForm.setGeometry(mainForm.screen()->availableGeometry());
    mainForm.showMaximized();
    return app.exec();
}
