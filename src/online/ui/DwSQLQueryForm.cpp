/*
 * Puts a database chooser and a spreadsheet export around a general query panel. The panel works
 * on the query object inside tool_, so the tool must be constructed first and outlive the panel's
 * use of it. Choosing a database switches the tool's session and adds the tables found to the
 * panel, and the export writes whatever result the query holds at that moment.
 */
#include "online/ui/DwSQLQueryForm.h"

#include "core/data/TableFile.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/SqlQueryPanel.h"
#include "core/util/BusyGuard.h"
#include "core/util/UiServices.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvane {

DwSQLQueryForm::DwSQLQueryForm(std::shared_ptr<DataSource> session, UiServices& ui, QWidget* parent)
    : QDialog(parent),
      ui_(ui),
      tool_(std::move(session), ui),
      panel_(new SqlQueryPanel(tool_.query(), ui, SqlQueryPanel::Columns::Plain)),
      databases_(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("DwSQLQueryForm"));
    setWindowState(Qt::WindowMaximized);
    auto* tabs = new QTabWidget(this);
    tabs->addTab(panel_, QStringLiteral("Query"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs);

    databases_->setMinimumContentsLength(12);
    databases_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    panel_->topRow()->insertWidget(0, new QLabel(QStringLiteral("Database"), panel_));
    panel_->topRow()->insertWidget(1, databases_);
    panel_->addSaveAndOpen();
    panel_->addButton(QStringLiteral("Save To SQL Center"), [] {});  // the library is kept elsewhere
    panel_->buttonRow()->addStretch(1);
    panel_->setGridMenu([this](QMenu& menu) {
        menu.addAction(QStringLiteral("ส่งออก Excel"), this, guarded(ui_, [this] { exportResult(); }));
    });

    BusyGuard busy(ui_);
    for (const QString& name : tool_.databases())
        databases_->addItem(name);
    // Adding the first name to an empty box selects it, so the selection is cleared to show that
    // no database has been chosen yet.
    databases_->setCurrentIndex(-1);
    // textActivated comes only from a choice by the user, not from filling or clearing the box in
    // code.
    connect(databases_, &QComboBox::textActivated, this,
            guarded(ui_, [this](const QString& name) { chooseDatabase(name); }));
}

void DwSQLQueryForm::chooseDatabase(const QString& name)
{
    BusyGuard busy(ui_);
    const qsizetype before = tool_.tables().size();
    const QStringList tables = tool_.chooseDatabase(name);
    // Only the names added to the end of the tool's list go to the panel: with 5 before and 8 now,
    // mid(5) passes the last 3.
    panel_->addTables(tables.mid(before));
}

void DwSQLQueryForm::exportResult()
{
    const QString file = ui_.chooseFile(QStringLiteral("Excel"), QStringLiteral("XLS (*.xlsx *.XLS)"), true);
    // An empty name means that no file was chosen, and nothing is written.
    if (file.isEmpty())
        return;
    const RecordSet& rows = tool_.query().result();
    TableFile::writeWorkbook(file, rows, TableFile::fieldColumns(rows));
    ui_.message(QStringLiteral("save to ") + file);
}

}  // namespace orvane
