/*
 * Starts the desktop client. Text-only options are answered first with a plain core application;
 * otherwise main builds the application, theme, deployment settings, workspace, window registry
 * and main form in that order and runs the event loop. Both paths parse through readCommandLine,
 * so they accept the same options. The objects are locals of main passed on to those built after
 * them, so the main form, built last, is destroyed first.
 */
#include "ClientAssembly.h"
#include "core/Version.h"
#include "core/app/Workspace.h"
#include "core/ui/Application.h"
#include "core/ui/MainForm.h"
#include "core/ui/QtUiServices.h"
#include "core/ui/Themes.h"
#include "core/ui/WindowRegistry.h"
#include "core/util/HeapSettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QScreen>

namespace {

const QCommandLineOption kShow(QStringLiteral("show"),
                               QStringLiteral("Open this window after signing in, as its command does "
                                              "(DwPrListForm, PasswordFixForm, DebugWindowForm, ...)."),
                               QStringLiteral("window"));

// The command line, read by `app`: --help and --version answer and end here.
void readCommandLine(QCoreApplication& app, QCommandLineParser& parser)
{
    QCoreApplication::setApplicationName(QString::fromLatin1(orvane::kProgramName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(orvane::kVersionLabel));
    parser.setApplicationDescription(QStringLiteral("ORVANE drug and supply stock client"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(kShow);
    // process() ends the program itself for --help, --version or an unknown option, using the
    // name, version and options set above. Code after this call runs only with a command line that
    // parsed.
    parser.process(app);
}

// --help and --version are answered on the terminal: no display is needed.
bool asksOnlyForText(int argc, char* argv[])
{
    // Scans the raw arguments because this must be known before a GUI application object, which
    // needs a display, is created. Index 0 is the program name.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-h" || arg == "--help" || arg == "--help-all" || arg == "-v" || arg == "--version")
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[])
{
    orvane::keepHeapForLargeResults();
    if (asksOnlyForText(argc, argv)) {
        // Confined to this block because Qt allows one application object at a time: if parsing
        // returns, this one is gone before orvane::Application is built.
        QCoreApplication text(argc, argv);
        QCommandLineParser parser;
        readCommandLine(text, parser);
    }
    orvane::Application app(argc, argv);
    QCommandLineParser parser;
    readCommandLine(app, parser);

    orvane::applyTheme(orvane::kDefaultTheme);
    orvane::QtUiServices ui;
    QString unreadable;
    orvane::DeploymentSettings deployment = orvane::DeploymentSettings::loadForStart(unreadable);
    // A settings file that cannot be read does not stop the start: the user is told which one, and
    // the client goes on without it.
    if (!unreadable.isEmpty())
        ui.error(QStringLiteral("อ่านแฟ้มตั้งค่าการติดตั้งไม่ได้ จะเริ่มโปรแกรมโดยไม่ใช้แฟ้มนี้\n%1").arg(unreadable));
    orvane::Workspace workspace(orvane::Settings(orvane::Settings::defaultFilePath()), std::move(deployment),
                                ui);
    orvane::WindowRegistry windows;
    orvane::assembleClient(workspace, windows);

    orvane::MainForm mainForm(workspace, windows, ui);
    // The workspace needs ui before any window exists, so the parent and the progress bar can only
    // be attached here, once the main form is built.
    ui.setParent(&mainForm);
    ui.setProgressBar(mainForm.progressBar());
    if (parser.isSet(kShow) && parser.value(kShow) != QLatin1String("LoginForm"))
        mainForm.openAfterSignIn(parser.value(kShow));
    // Without a window manager (a bare X display) maximising does nothing.
    mainForm.setGeometry(mainForm.screen()->availableGeometry());
    mainForm.showMaximized();
    return app.exec();
}
