#pragma once

#include "core/util/DatePattern.h"
#include "reports/ParameterEntry.h"
#include "reports/StoredReport.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace orvane {
class DataSource;
class ScriptRunner;
class UiServices;
}  // namespace orvane

namespace orvane::reports {

class ReportDialogs;

// The rows of the print window: the report's parameter entries and the
// values shown (and edited) for them.
struct PrintWindowState {
    QString name;
    std::vector<ParameterEntry> entries;
    QStringList values;
};

// Printing stored reports: ShowReport's preparation, the print window's
// "Print", PrintReportWithValues and ExtractReportTemplate, over the data
// source of one path (local, or the data-centre server when `online`). The
// working files (HDC-Report.RTM, HDC-Report.SQL, HDC-Script.PAS,
// HDC-Script.DFM, HDC-param.txt) go to `workFolder`, the user's temporary
// folder. Template code and expressions get the 42 report functions of the
// path (GetSQLSubQueryData reads `local`, the source itself when not given).
// The sources, ui and dialogs must outlive the printer.
class StoredReportPrinter {
public:
    StoredReportPrinter(DataSource& source, UiServices& ui, ReportDialogs& dialogs, QDir workFolder,
                        DateFormatSettings dates, bool online = false, DataSource* local = nullptr);
    ~StoredReportPrinter();

    UiServices& ui() const { return ui_; }

    // The script host that runs a report's " main" program (the
    // application's, so that the program shares its record sets and
    // globals); without one the printer keeps its own over `local`.
    void setScriptHost(ScriptRunner& host) { host_ = &host; }

    // The count check of ShowReport and PrintReportWithValues: false, with the
    // message "Report <name> Not found !!!!" CR "Please contact system
    // administrator", when no row has that name.
    bool find(const QString& name);

    // PrepareReport: the entries of the report and their default values;
    // a script holding " main" runs first, on the script host; when the values of entries 1 and 2 are both
    // dates (yyyy-mm-dd), the date-range dialog, opened on the current month, sets them. Throws ReportError
    // "Report Not Found <name>" when there is no such report.
    PrintWindowState prepare(const QString& name);

    // The print window's "Print": the values shown replace their
    // placeholders, the values file is written, the rows are read and the
    // preview shows the report. Database and report errors propagate.
    void print(const PrintWindowState& window);

    // PrintReportWithValues: value i goes to entry i (up to ten). The
    // report's main program runs as in prepare, but no date-range dialog
    // opens: the caller's values would replace its dates. A report without
    // entries prints nothing (false); so does an unknown name, after its
    // message.
    bool printWithValues(const QString& name, const QStringList& values);

    // The designer's preview of a report as edited (not necessarily saved),
    // laid out on this path with the given values.
    void preview(const StoredReport& report, const QStringList& values);

    // ExtractReportTemplate: the four column files; failures are ignored.
    void extractTemplate(const QString& name);

    // The value that GetUserParameter(i) reads: line i of HDC-param.txt, ""
    // when the file does not exist or has no such line.
    QString userParameter(int index) const;

    static bool isDateValue(const QString& value);

private:
    // The report row; ReportError "Report Not Found <name>" when there is none.
    StoredReport load(const QString& name) const;
    PrintWindowState prepare(const StoredReport& report, bool askDates);
    void writeWorkingFiles(const StoredReport& report) const;
    ScriptRunner& scriptHost();
    void run(StoredReport report, const std::vector<ParameterEntry>& entries, const QStringList& values);

    DataSource& source_;
    DataSource& local_;
    UiServices& ui_;
    ReportDialogs& dialogs_;
    QDir work_;
    DateFormatSettings dates_;
    bool online_;
    ScriptRunner* host_ = nullptr;
    std::unique_ptr<ScriptRunner> ownHost_;
};

}  // namespace orvane::reports
