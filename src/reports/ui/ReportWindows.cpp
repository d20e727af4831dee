/*
 * Registers the factories for the report list windows and the designers, local and over the data
 * centre. Each form is built first and then given a print path from ReportPrinting::forWorkspace,
 * with the form itself as parent of the print dialogs. The data-centre factories look up their
 * source before that and return no window when there is none.
 */
#include "reports/ui/ReportWindows.h"

#include "core/app/Workspace.h"
#include "core/ui/WindowRegistry.h"
#include "core/util/UiServices.h"
#include "reports/ui/ReportDesignerForm.h"
#include "reports/ui/ReportForm.h"
#include "reports/ui/ReportPrinting.h"

#include <QCoreApplication>

namespace orvane {

namespace {

// The data-centre source of the sign-in; nullptr after "DW Not Connect".
DataSource* dataCentre(Workspace& ws)
{
    DataSource* dw = ws.dataCentre();
    if (!dw)
        ws.ui().message(QStringLiteral("DW Not Connect"));
    return dw;
}

// Shared by both online designer names, so they get the same source check and print path. Callers
// must expect nullptr.
reports::ReportDesignerForm* onlineDesigner(Workspace& ws, QWidget* parent)
{
    DataSource* dw = dataCentre(ws);
    if (!dw)
        return nullptr;
    auto* designer = new reports::ReportDesignerForm(
        *dw, ws.ui(), QDir(QCoreApplication::applicationDirPath()), QDir::temp(), true, parent);
    // Set after construction because the print path takes the designer as its parent. It replaces
    // the designer's default one.
    designer->setPrinting(reports::ReportPrinting::forWorkspace(ws, *dw, true, designer));
    return designer;
}

}  // namespace

void registerReportWindows(WindowRegistry& registry)
{
    registry.add(QStringLiteral("ReportForm"), [](Workspace& ws, QWidget* parent) -> QWidget* {
        auto* form = new reports::ReportForm(ws.local(), ws.ui(), false, parent);
        // The list form has no print path of its own; without this call its Print button would do
        // nothing.
        form->setPrinting(reports::ReportPrinting::forWorkspace(ws, ws.local(), false, form));
        return form;
    });
    registry.add(
        QStringLiteral("DwReportForm"),
        [](Workspace& ws, QWidget* parent) -> QWidget* {
            DataSource* dw = dataCentre(ws);
            if (!dw)
                return nullptr;
            auto* form = new reports::ReportForm(*dw, ws.ui(), true, parent);
            form->setPrinting(reports::ReportPrinting::forWorkspace(ws, *dw, true, form));
            return form;
        },
        WindowReach::DataCentre);
    registry.add(QStringLiteral("ReportDesignerForm"), [](Workspace& ws, QWidget* parent) -> QWidget* {
        auto* designer = new reports::ReportDesignerForm(
            ws.local(), ws.ui(), QDir(QCoreApplication::applicationDirPath()), QDir::temp(), false, parent);
        designer->setPrinting(reports::ReportPrinting::forWorkspace(ws, ws.local(), false, designer));
        return designer;
    });
    registry.add(
        QStringLiteral("DWReportDesignerForm"),
        [](Workspace& ws, QWidget* parent) -> QWidget* { return onlineDesigner(ws, parent); },
        WindowReach::DataCentre);
    // "Dw Report Designer" of the administrators' tools starts on the
    // data-centre reports.
    registry.add(
        QStringLiteral("DwReportDesigner"),
        [](Workspace& ws, QWidget* parent) -> QWidget* {
            auto* designer = onlineDesigner(ws, parent);
            // On nullptr the user has already been told, so nothing is added here.
            if (designer) {
                // This only fills the field; search has to follow for the list to show the
                // matches.
                designer->setSearchText(QStringLiteral("CUSTOM-DS-%"));
                designer->search();
            }
            return designer;
        },
        WindowReach::DataCentre);
}

}  // namespace orvane
