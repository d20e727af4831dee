#include "reports/StoredReportPrinter.h"

#include "core/scripthost/ScriptRunner.h"
#include "core/source/DataSource.h"
#include "core/util/Tis620Codec.h"
#include "core/util/UiServices.h"
#include "reports/ReportDialogs.h"
#include "reports/ReportError.h"
#include "reports/StoredReport.h"
#include "reports/StoredReportPrint.h"

#include <QFile>

namespace orvane::reports {

namespace {

const QString kTemplateFile = QStringLiteral("HDC-Report.RTM");
const QString kSqlFile = QStringLiteral("HDC-Report.SQL");
const QString kScriptFile = QStringLiteral("HDC-Script.PAS");
const QString kFormFile = QStringLiteral("HDC-Script.DFM");
const QString kValuesFile = QStringLiteral("HDC-param.txt");

void writeQuietly(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
    }
}

// Text files are written in the code page of the columns (Windows-874), as
// the stored bytes are; a text that has no such bytes leaves the file as it
// was.
void writeTextQuietly(const QString& path, const QString& text)
{
    try {
        writeQuietly(path, tis620::encode(text));
    } catch (const UnencodableCharacter&) {
        // The file keeps what an earlier print wrote, as on any write failure.
    }
}

}  // namespace

StoredReportPrinter::StoredReportPrinter(DataSource& source, UiServices& ui, ReportDialogs& dialogs,
                                         QDir workFolder, DateFormatSettings dates, bool online,
                                         DataSource* local)
    : source_(source),
      local_(local ? *local : source),
      ui_(ui),
      dialogs_(dialogs),
      work_(std::move(workFolder)),
      dates_(std::move(dates)),
      online_(online)
{}

StoredReportPrinter::~StoredReportPrinter() = default;

ScriptRunner& StoredReportPrinter::scriptHost()
{
    if (!host_) {
        ownHost_ = std::make_unique<ScriptRunner>(local_, ui_);
        host_ = ownHost_.get();
    }
    return *host_;
}

bool StoredReportPrinter::isDateValue(const QString& value)
{
    return value.size() == 10 && value[4] == '-' && value[7] == '-';
}

bool StoredReportPrinter::find(const QString& name)
{
    if (source_.sqlInteger(QStringLiteral("select count(*) from reporttemplate where name = ?"), {name}) >
        0) {
        return true;
    }
    ui_.message(QStringLiteral("Report ") + name +
                QStringLiteral(" Not found !!!!\rPlease contact system administrator"));
    return false;
}

PrintWindowState StoredReportPrinter::prepare(const QString& name)
{
    return prepare(name, true);
}

PrintWindowState StoredReportPrinter::prepare(const QString& name, bool askDates)
{
    const auto report = StoredReport::load(source_, name);
    if (!report) {
        throw ReportError(("Report Not Found " + name).toStdString());
    }
    scriptHost().runReportProgram(report->script);
    PrintWindowState window{name, ParameterEntry::parse(report->sqlparam, online_), {}};
    for (const ParameterEntry& e : window.entries) {
        window.values << e.value;
    }
    if (askDates && window.values.size() >= 2 && isDateValue(window.values[0]) &&
        isDateValue(window.values[1])) {
        const QDate first = QDate::fromString(window.values[0], QStringLiteral("yyyy-MM-dd"));
        const QDate second = QDate::fromString(window.values[1], QStringLiteral("yyyy-MM-dd"));
        if (const auto range = dialogs_.chooseDateRange(first, second)) {
            window.values[0] = range->first.toString(QStringLiteral("yyyy-MM-dd"));
            window.values[1] = range->second.toString(QStringLiteral("yyyy-MM-dd"));
        }
    }
    return window;
}

void StoredReportPrinter::print(const PrintWindowState& window)
{
    ui_.setBusy(true);
    try {
        extractTemplate(window.name);
        QFile::remove(work_.filePath(kValuesFile));
        const auto report = StoredReport::load(source_, window.name);
        if (!report) {
            throw ReportError(("Report Not Found " + window.name).toStdString());
        }
        run(window.name, report->sqltext, window.entries, window.values);
    } catch (...) {
        ui_.setBusy(false);
        throw;
    }
    ui_.setBusy(false);
}

bool StoredReportPrinter::printWithValues(const QString& name, const QStringList& values)
{
    if (!find(name)) {
        return false;
    }
    QStringList ten = values.mid(0, 10);
    while (ten.size() < 10) {
        ten << QString();
    }
    writeValuesFile(ten);
    prepare(name, false);
    extractTemplate(name);
    const auto report = StoredReport::load(source_, name);
    if (!report) {
        return false;
    }
    const std::vector<ParameterEntry> entries = ParameterEntry::parse(report->sqlparam, online_);
    if (entries.empty()) {
        return false;
    }
    run(name, report->sqltext, entries, ten);
    return true;
}

void StoredReportPrinter::run(const QString& name, const QString& sqltext,
                              const std::vector<ParameterEntry>& entries, const QStringList& values)
{
    QStringList shown = values.mid(0, int(entries.size()));
    while (shown.size() < int(entries.size())) {
        shown << QString();
    }
    if (!QFile::exists(work_.filePath(kValuesFile))) {
        writeValuesFile(shown);
    }
    StoredReport report;
    report.name = name;
    report.sqltext = sqltext;
    report.sqlparam = ParameterEntry::join(entries);
    QFile templateFile(work_.filePath(kTemplateFile));
    if (templateFile.open(QIODevice::ReadOnly)) {
        report.templateText = templateFile.readAll();
    }
    StoredReportPrint print(source_, dates_);
    const ReportLayout layout = print.layOut(
        report, shown, {ui_, dialogs_, local_, online_, [this](int i) { return userParameter(i); }});
    dialogs_.preview(layout);
}

void StoredReportPrinter::extractTemplate(const QString& name)
{
    try {
        const auto report = StoredReport::load(source_, name);
        if (!report) {
            return;
        }
        writeQuietly(work_.filePath(kTemplateFile), report->templateText);
        writeTextQuietly(work_.filePath(kSqlFile), report->sqltext);
        writeTextQuietly(work_.filePath(kScriptFile), report->script);
        writeQuietly(work_.filePath(kFormFile), report->scriptDfm);
    } catch (const std::exception&) {
        // The working files keep what an earlier print wrote.
    }
}

QString StoredReportPrinter::userParameterIn(const QDir& workFolder, int index)
{
    QFile file(workFolder.filePath(kValuesFile));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QStringList lines = tis620::decode(file.readAll()).split('\n');
    return index >= 0 && index < lines.size() ? lines[index] : QString();
}

void StoredReportPrinter::writeValuesFile(const QStringList& values) const
{
    // Never leave an earlier print's values for GetUserParameter to read.
    QFile::remove(work_.filePath(kValuesFile));
    writeTextQuietly(work_.filePath(kValuesFile), values.join('\n') + '\n');
}

}  // namespace orvane::reports
