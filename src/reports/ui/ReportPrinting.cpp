/*
 * Binds a report printer to its dialogs and parent window for one data source, and opens the print
 * window or prints directly.
 */
#include "reports/ui/ReportPrinting.h"

#include "core/app/Workspace.h"
#include "reports/ui/ReportPrintForm.h"

namespace orvane::reports {

// printer_ takes dialogs_, so dialogs_ must stay declared before it in the class to be constructed
// first.
ReportPrinting::ReportPrinting(DataSource& source, DataSource& local, UiServices& ui, bool online,
                               QWidget* parent)
    : parent_(parent),
      online_(online),
      dialogs_(parent),
      printer_(source, ui, dialogs_, QDir::temp(), DateFormatSettings::system(), online, &local)
{}

std::unique_ptr<ReportPrinting> ReportPrinting::forWorkspace(Workspace& workspace, DataSource& source,
                                                             bool online, QWidget* parent)
{
    auto printing =
        std::make_unique<ReportPrinting>(source, workspace.local(), workspace.ui(), online, parent);
    printing->setScriptHost(workspace.scriptHost());
    return printing;
}

void ReportPrinting::showReport(const QString& name)
{
    // An unknown name stops here, before prepareReport, which would throw for it.
    if (!printer_.find(name)) {
        return;
    }
    ReportPrintForm form(printer_, online_, parent_);
    form.prepareReport(name);
    form.exec();
}

bool ReportPrinting::printWithValues(const QString& name, const QStringList& values)
{
    return printer_.printWithValues(name, values);
}

}  // namespace orvane::reports
