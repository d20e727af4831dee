/*
 * Helpers shared by the local sub-stock windows for menu entries, Excel export, report combos and
 * printing. They keep no state of their own, and an empty file or report name ends an export or a
 * print quietly.
 */
#include "substock/ui/SubStockUi.h"

#include "core/data/TableFile.h"
#include "core/ui/ErrorGuard.h"
#include "reports/ui/ReportPrinting.h"
#include "substock/ReportNames.h"

#include <QAction>
#include <QComboBox>

namespace orvane {

void addMenuItem(QWidget* widget, const QString& caption, UiServices& ui, std::function<void()> action)
{
    auto* item = new QAction(caption, widget);
    // The widget is the context of the connection, so an action that captures the window is no
    // longer called once the widget is destroyed.
    QObject::connect(item, &QAction::triggered, widget, guarded(ui, std::move(action)));
    widget->addAction(item);
    // Under this policy Qt builds the pop-up from the widget's own actions, so repeated calls add
    // entries to the same menu in call order.
    widget->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void exportRows(UiServices& ui, const RecordSet& rows)
{
    const QString file = ui.chooseFile(QStringLiteral("Excel"), QStringLiteral("XLS (*.xlsx *.XLS)"), true);
    if (file.isEmpty())
        return;
    TableFile::writeWorkbook(file, rows, TableFile::fieldColumns(rows));
}

void fillReports(QComboBox* combo, DataSource& source, const QString& pattern)
{
    combo->clear();
    combo->addItems(reportNames(source, pattern));
    // With no matching report the index is -1 and currentText() is empty, on which printLocal()
    // returns without printing.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void printLocal(const SubStockLinks& links, const QString& report, const QStringList& values, QWidget* parent)
{
    if (report.isEmpty())
        return;
    reports::ReportPrinting(*links.local, *links.local, *links.ui, false, parent)
        .printWithValues(report, values);
}

}  // namespace orvane
