#pragma once

#include "reports/StoredReportPrinter.h"
#include "reports/ui/QtReportDialogs.h"

#include <QStringList>

#include <memory>

class QWidget;

namespace orvane {
class Workspace;
}

namespace orvane::reports {

// ShowReport and PrintReportWithValues for the working windows, on one
// print path: the local database, or the data-centre server when `online`
// (DwShowReport, DwPrintReportWithValues). Errors propagate to the standard
// error box.
class ReportPrinting {
public:
    ReportPrinting(DataSource& source, DataSource& local, UiServices& ui, bool online, QWidget* parent);

    // The print path of a client run over `source` (the workspace's local
    // database, or its data-centre server when `online`), with the run's
    // script host.
    static std::unique_ptr<ReportPrinting> forWorkspace(Workspace& workspace, DataSource& source, bool online,
                                                        QWidget* parent);

    void setScriptHost(ScriptRunner& host) { printer_.setScriptHost(host); }

    // The print window of the report, modal; nothing but the not-found
    // message when there is no such report.
    void showReport(const QString& name);
    // Prints at once with the caller's values (value i to entry i).
    bool printWithValues(const QString& name, const QStringList& values);
    // The designer's preview of a report as edited.
    void preview(const StoredReport& report, const QStringList& values) { printer_.preview(report, values); }

private:
    QWidget* parent_;
    bool online_;
    QtReportDialogs dialogs_;
    StoredReportPrinter printer_;
};

}  // namespace orvane::reports
