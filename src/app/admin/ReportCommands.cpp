#include "ReportCommands.h"

#include "AdminDatabase.h"

#include "core/source/LocalSource.h"
#include "reports/ReportError.h"
#include "reports/ReportRenderer.h"
#include "reports/StoredReport.h"
#include "reports/StoredReportFile.h"
#include "reports/StoredReportPrint.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>

#include <iostream>
#include <memory>
#include <stdexcept>

namespace orvane::admin {

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Text layout needs the GUI side of Qt; without a display it works offscreen.
std::unique_ptr<QGuiApplication> guiApplication()
{
    if (QCoreApplication::instance()) {
        return nullptr;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "orvane-admin";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

int runReport(const Args& input)
{
    Args args = input;
    const MysqlParams connection = connectionFromSettings(args);
    QString name;
    QString pdf;
    QStringList values;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "--value" || args[i] == "--pdf") && i + 1 >= args.size()) {
            throw std::invalid_argument(args[i] + " needs a value");
        }
        if (args[i] == "--value") {
            values << q(args[++i]);
        } else if (args[i] == "--pdf") {
            pdf = q(args[++i]);
        } else if (args[i] == "--dw") {
            throw std::invalid_argument(
                "report --dw: printing through the data-centre server is not available yet");
        } else if (name.isEmpty()) {
            name = q(args[i]);
        } else {
            throw std::invalid_argument("usage: report NAME [--value V]... --pdf OUT.pdf");
        }
    }
    if (name.isEmpty() || pdf.isEmpty() || values.size() > 10) {
        throw std::invalid_argument("usage: report NAME [--value V]... --pdf OUT.pdf (at most ten values)");
    }
    const auto app = guiApplication();
    MysqlSession session;
    session.open(connection);
    LocalSource source(session);
    const auto report = reports::StoredReport::load(source, name);
    if (!report) {
        throw reports::ReportError(
            ("Report " + name + " Not found !!!!\rPlease contact system administrator").toStdString());
    }
    reports::StoredReportPrint print(
        source, DateFormatSettings::fromLocale(QLocale(QLocale::Thai, QLocale::Thailand)));
    const reports::ReportLayout layout = print.layOut(*report, values);
    reports::ReportRenderer::writePdf(layout, pdf);
    std::cout << pdf.toStdString() << ": " << layout.pages.size() << " page(s)\n";
    return 0;
}

int runReportLoad(const Args& input)
{
    Args args = input;
    const MysqlParams connection = connectionFromSettings(args);
    if (args.empty()) {
        throw std::invalid_argument("usage: report-load FILE|FOLDER... [--db NAME]");
    }
    std::vector<reports::StoredReport> loaded;
    for (const std::string& arg : args) {
        const QFileInfo info(q(arg));
        if (info.isDir()) {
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
        std::cout << "loaded " << r.name.toStdString() << '\n';
    }
    return 0;
}

}  // namespace orvane::admin
