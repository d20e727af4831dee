/*
 * Runs a script program from a file with the script host's functions and the report functions
 * added to it. The sources, cipher and console services are created before the runner that is
 * given them, and the functions and the output are set before the run starts. Script faults are
 * printed here and give status 1, while other exceptions pass to the caller.
 */
#include "ScriptCommand.h"

#include "AdminDatabase.h"
#include "ConsoleUiServices.h"
#include "DwCommands.h"
#include "core/script/ScriptError.h"
#include "core/scripthost/ScriptRunner.h"
#include "core/util/DeploymentSettings.h"
#include "core/util/StoredPasswordCipher.h"
#include "reports/PdfReportOutput.h"
#include "reports/ReportFunctionLibrary.h"
#include "reports/ReportRecordSets.h"
#include "reports/ReportScriptFunctions.h"
#include "reports/WorkingFiles.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <iostream>
#include <memory>
#include <stdexcept>

namespace orvane::admin {

namespace {

QString readProgram(const std::string& file)
{
    QFile in(argText(file));
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + file + ": " + in.errorString().toStdString());
    // Bytes that are not valid UTF-8 become replacement characters and do not raise an error, so a
    // file in another encoding is still read.
    return QString::fromUtf8(in.readAll());
}

}  // namespace

int runScript(const Args& given)
{
    Args args = given;
    CommandSources sources(args);
    expectPositional(args, 1);
    const std::string file = args[0];
    const QString program = readProgram(file);

    const QString keyPhrase = DeploymentSettings::load().settingsKeyPhrase();
    std::unique_ptr<StoredPasswordCipher> cipher;
    // Without a key phrase no cipher is made and the runner gets a null pointer; the script is
    // still run.
    if (!keyPhrase.isEmpty())
        cipher = std::make_unique<StoredPasswordCipher>(keyPhrase);
    ConsoleUiServices ui;
    DataSource& source = sources.active();
    ScriptRunner runner(source, ui, cipher.get());
    // The report functions too, as a report's code has them on this path;
    // GetUserParameter reads the values file of the user's last print.
    reports::PdfReportOutput dialogs(QDir::temp().filePath(QStringLiteral("HDC-Report.pdf")));
    reports::ReportRecordSets recordSets;
    // The script works on the active source, and the report functions get the local and online
    // sources beside it. The lambda fetches a print value when a function asks for it, not during
    // this set-up.
    const reports::ReportFunctionLibrary reportFunctions(
        {source, sources.local(), ui, dialogs, recordSets,
         [](int i) { return reports::WorkingFiles::value(QDir::temp(), i); },
         DateFormatSettings::fromLocale(QLocale(QLocale::Thai, QLocale::Thailand)), sources.online()});
    runner.addFunctions(reports::reportHostFunctions(reportFunctions));
    // std::endl flushes each line, so the output of a long script can be followed while it runs.
    runner.setOutput([](const QString& line) { std::cout << line.toStdString() << std::endl; });
    try {
        runner.run(program);
    } catch (const script::ScriptSyntaxError& e) {
        // A syntax error carries a list of diagnostics, printed one per line; a ScriptError has a
        // single text and its class name.
        for (const script::Diagnostic& d : e.diagnostics())
            std::cerr << file << ':' << d.text().toStdString() << std::endl;
        return 1;
    } catch (const script::ScriptError& e) {
        std::cerr << file << ':' << e.text().toStdString() << " (" << e.className().toStdString() << ')'
                  << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace orvane::admin
