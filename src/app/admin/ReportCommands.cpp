/*
 * Prints a stored report to a PDF file and loads stored report files into the database. runReport
 * checks its arguments, starts the Qt GUI side, then gives the printer its data sources, an output
 * and a private working folder. runReportLoad reads all its files into memory before it connects,
 * so an unreadable file stops the load before a report is saved.
 */
#include "ReportCommands.h"

#include "AdminDatabase.h"
#include "ConsoleUiServices.h"
#include "DwCommands.h"

#include "core/source/LocalSource.h"
#include "reports/PdfReportOutput.h"
#include "reports/StoredReport.h"
#include "reports/StoredReportFile.h"
#include "reports/StoredReportPrinter.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <iostream>
#include <memory>
#include <stdexcept>

namespace orvane::admin {

namespace {

// Text layout needs the GUI side of Qt; without a display it works offscreen.
std::unique_ptr<QGuiApplication> guiApplication()
{
    // Qt allows one application object per process. When one exists the caller gets null and uses
    // the existing one.
    if (QCoreApplication::instance()) {
        return nullptr;
    }
    // Offscreen is chosen only when all three variables are empty, so a platform set by the user
    // or a running display is left in effect.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // QGuiApplication keeps references to argc and argv, which must stay valid for as long as it
    // lives; locals would be gone when this function returns.
    static int argc = 1;
    static char name[] = "orvane-admin";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

int runReport(const Args& input)
{
    Args args = input;
    CommandSources sources(args);
    const QStringList values = takeOptions(args, "value");
    const QString pdf = argText(takeOption(args, "pdf"));
    expectPositional(args, 1);
    const QString name = argText(args[0]);
    if (pdf.isEmpty())
        throw UsageError("--pdf is needed");
    if (values.size() > 10)
        throw UsageError("at most ten values");
    // Declared before the output and the printer so that it is destroyed after them.
    const auto app = guiApplication();
    ConsoleUiServices ui;
    reports::PdfReportOutput output(pdf);
    // A run of its own working files: a scheduled report must not overwrite
    // those of a user printing on the same account.
    const QTemporaryDir work;
    // The working folder is deleted when its QTemporaryDir goes out of scope, so that object is
    // declared before the printer and outlives it.
    reports::StoredReportPrinter printer(
        sources.active(), ui, output, QDir(work.path()),
        DateFormatSettings::fromLocale(QLocale(QLocale::Thai, QLocale::Thailand)), sources.online(),
        &sources.local());
    // A report that is not found ends the run with status 1 and not with an exception.
    if (!printer.find(name)) {
        return 1;
    }
    if (values.isEmpty()) {
        // As the print window's "Print" with the values the report holds.
        printer.print(printer.prepare(name));
    } else if (!printer.printWithValues(name, values)) {
        throw std::invalid_argument(
            ("report " + name + " has no parameter entries: print it without --value").toStdString());
    }
    std::cout << pdf.toStdString() << ": " << output.pages() << " page(s)\n";
    return 0;
}

int runReportLoad(const Args& input)
{
    Args args = input;
    const MysqlParams connection = connectionFromSettings(args);
    if (args.empty())
        throw UsageError();
    std::vector<reports::StoredReport> loaded;
    for (const std::string& arg : args) {
        const QFileInfo info(argText(arg));
        if (info.isDir()) {
            // A folder adds each report that readFolder returns; files and folders may be mixed in
            // one call, and the order of the arguments is kept.
            for (auto& r : reports::StoredReportFile::readFolder(info.filePath())) {
                loaded.push_back(std::move(r));
            }
            continue;
        }
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            throw std::runtime_error("Cannot read " + arg);
        }
        loaded.push_back(reports::StoredReportFile::read(file.readAll(), info.filePath()));
    }
    MysqlSession session;
    session.open(connection);
    LocalSource source(session);
    for (const reports::StoredReport& r : loaded) {
        r.save(source);
        // Printed after each save, so the output shows how far a run came if a later save throws.
        std::cout << "loaded " << r.name.toStdString() << '\n';
    }
    return 0;
}

}  // namespace orvane::admin
