/*
 * Takes a stored report from its name to the preview. Preparing runs the report's script and
 * yields the entries with their default values; printing writes the working files and hands the
 * values to StoredReportPrint, whose layout goes to the dialogs. The values file links the steps,
 * since GetUserParameter reads it during layout: whoever starts a print must first either write it
 * or remove it, because run keeps a file it finds.
 */
#include "reports/StoredReportPrinter.h"

#include "core/scripthost/ScriptRunner.h"
#include "core/source/DataSource.h"
#include "core/util/BusyGuard.h"
#include "reports/ReportDialogs.h"
#include "reports/ReportError.h"
#include "reports/StoredReport.h"
#include "reports/StoredReportPrint.h"
#include "reports/WorkingFiles.h"

#include <QFile>

namespace orvane::reports {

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

// A host given through setScriptHost is used when present; otherwise one is created on first need
// and kept for later reports.
ScriptRunner& StoredReportPrinter::scriptHost()
{
    if (!host_) {
        ownHost_ = std::make_unique<ScriptRunner>(local_, ui_);
        host_ = ownHost_.get();
    }
    return *host_;
}

// A test of shape alone: ten characters with dashes at positions 4 and 7. The length is checked
// first, so the two index reads stay in range.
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

StoredReport StoredReportPrinter::load(const QString& name) const
{
    auto report = StoredReport::load(source_, name);
    if (!report) {
        throw ReportError(("Report Not Found " + name).toStdString());
    }
    return std::move(*report);
}

PrintWindowState StoredReportPrinter::prepare(const QString& name)
{
    return prepare(load(name), true);
}

// Values are built parallel to the entries: values[i] belongs to entries[i], and later steps rely
// on the shared index.
PrintWindowState StoredReportPrinter::prepare(const StoredReport& report, bool askDates)
{
    // The program runs before the entries are read and before the dialog opens; an exception from
    // it ends the preparation.
    scriptHost().runReportProgram(report.script);
    PrintWindowState window{report.name, ParameterEntry::parse(report.sqlparam, online_), {}};
    for (const ParameterEntry& e : window.entries) {
        window.values << e.value;
    }
    if (askDates && window.values.size() >= 2 && isDateValue(window.values[0]) &&
        isDateValue(window.values[1])) {
        // The stored dates are the author's sample: the dialog offers the
        // current month, what a print is most often for.
        const QDate today = QDate::currentDate();
        // The last day comes from stepping a month ahead and one day back, so month lengths and
        // leap years need no table: in April, 1 May less a day gives the 30th. A cancelled dialog
        // leaves the stored dates in place.
        const QDate first(today.year(), today.month(), 1);
        if (const auto range = dialogs_.chooseDateRange(first, first.addMonths(1).addDays(-1))) {
            window.values[0] = range->first.toString(QStringLiteral("yyyy-MM-dd"));
            window.values[1] = range->second.toString(QStringLiteral("yyyy-MM-dd"));
        }
    }
    return window;
}

void StoredReportPrinter::print(const PrintWindowState& window)
{
    BusyGuard busy(ui_);
    // The report is loaded again by name, so the print uses the row as it is now, together with
    // the entries and values the window holds.
    const StoredReport report = load(window.name);
    writeWorkingFiles(report);
    // Removing the old values file makes run write a new one; otherwise GetUserParameter would
    // read the values of an earlier print.
    QFile::remove(work_.filePath(WorkingFiles::kValues));
    run(report, window.entries, window.values);
}

bool StoredReportPrinter::printWithValues(const QString& name, const QStringList& values)
{
    if (!find(name)) {
        return false;
    }
    // The list is brought to exactly ten values: three given values are followed by seven empty
    // ones, and an eleventh is dropped.
    QStringList ten = values.mid(0, 10);
    while (ten.size() < 10) {
        ten << QString();
    }
    // Written before prepare, so the file is already there when the report's program runs, and run
    // will leave it as it is.
    WorkingFiles::writeValues(work_, ten);
    const StoredReport report = load(name);
    const PrintWindowState window = prepare(report, false);
    writeWorkingFiles(report);
    // By this point the program has run and the working files are written; a report without
    // entries stops short of layout and preview.
    if (window.entries.empty()) {
        return false;
    }
    run(report, window.entries, ten);
    return true;
}

// Takes the report by value because its entry text is replaced below for this print, without
// touching the caller's copy.
void StoredReportPrinter::run(StoredReport report, const std::vector<ParameterEntry>& entries,
                              const QStringList& values)
{
    // The SQL gets one value per entry, while an existing file may hold more: with 3 entries and
    // ten values, the binding sees 3, but GetUserParameter(5) still reads the sixth value.
    QStringList shown = values.mid(0, int(entries.size()));
    while (shown.size() < int(entries.size())) {
        shown << QString();
    }
    if (!QFile::exists(work_.filePath(WorkingFiles::kValues))) {
        WorkingFiles::writeValues(work_, shown);
    }
    // The entries as this path reads them (the online one trims them).
    report.sqlparam = ParameterEntry::join(entries);
    StoredReportPrint print(source_, dates_);
    const ReportLayout layout = print.layOut(
        report, shown, {ui_, dialogs_, local_, online_, [this](int i) { return userParameter(i); }});
    dialogs_.preview(layout);
}

// Works without the script host and the working files: GetUserParameter reads the given list
// directly, with "" for an index outside it. The lambda may hold the list by reference because
// layout finishes before this method returns.
void StoredReportPrinter::preview(const StoredReport& report, const QStringList& values)
{
    StoredReportPrint print(source_, dates_);
    dialogs_.preview(print.layOut(
        report, values, {ui_, dialogs_, local_, online_, [&values](int i) { return values.value(i); }}));
}

// An unknown name leaves the files untouched and shows no message.
void StoredReportPrinter::extractTemplate(const QString& name)
{
    try {
        if (const auto report = StoredReport::load(source_, name)) {
            writeWorkingFiles(*report);
        }
    } catch (const std::exception&) {
        // The working files keep what an earlier print wrote.
    }
}

// Replaces the files of the previous report. The template and form are written as raw bytes, the
// SQL and script as text.
void StoredReportPrinter::writeWorkingFiles(const StoredReport& report) const
{
    WorkingFiles::write(work_.filePath(WorkingFiles::kTemplate), report.templateText);
    WorkingFiles::writeText(work_.filePath(WorkingFiles::kSql), report.sqltext);
    WorkingFiles::writeText(work_.filePath(WorkingFiles::kScript), report.script);
    WorkingFiles::write(work_.filePath(WorkingFiles::kForm), report.scriptDfm);
}

QString StoredReportPrinter::userParameter(int index) const
{
    return WorkingFiles::value(work_, index);
}

}  // namespace orvane::reports
