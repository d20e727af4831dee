/*
 * Wraps a typed SqlQueryPanel in a one-tab window over its own SqlQuery.
 */
#include "core/ui/SQLQueryForm.h"

#include "core/ui/SqlQueryPanel.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvane {

// query_ is declared before panel_ and so is built first; the panel is handed a reference to it.
SQLQueryForm::SQLQueryForm(DataSource& local, UiServices& ui, QWidget* parent)
    : QWidget(parent), query_(local, ui), panel_(new SqlQueryPanel(query_, ui, SqlQueryPanel::Columns::Typed))
{
    setWindowTitle(QStringLiteral("SQLQueryForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* tabs = new QTabWidget(this);
    tabs->addTab(panel_, QStringLiteral("Query"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs);
    panel_->addButton(QStringLiteral("EXEC"), [] {});  // kept for the users who know it; does nothing
    panel_->addSaveAndOpen();
    // The stretch comes after the last button to keep the row packed left; a button added later
    // would land to its right.
    panel_->buttonRow()->addStretch(1);
    panel_->addTables(query_.tables());
}

}  // namespace orvane
