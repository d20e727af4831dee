/*
 * Shows the billing groups in one grid and passes the import and export buttons on to the
 * SksBillGroup object that owns the rows. Both actions are given today's date. An import changes
 * the rows behind the grid, so the grid is reloaded after it, while an export leaves the display
 * alone.
 */
#include "exports/ui/sks_csvForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/RecordSetGrid.h"
#include "exports/ui/ExportButton.h"

#include <QDate>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// One string serves as both field name and caption. The odd spellings in the list below are
// therefore lookup keys: changing one for looks would also change the field it asks for.
GridColumn text(const char* field)
{
    const QString name = QString::fromLatin1(field);
    return GridColumn::field(name, name);
}

}  // namespace

sks_csvForm::sks_csvForm(DataSource& his, UiServices& ui, QDir clientFolder, QWidget* parent)
    : QWidget(parent), ui_(ui), groups_(his, ui, std::move(clientFolder))
{
    setWindowTitle(QStringLiteral("จัดการหมวด สกส."));
    // The columns are fixed here, so a reload is enough after an import and the grid is never
    // replaced.
    grid_ = new RecordSetGrid(
        groups_.rows(),
        {GridColumn::rowNumber(QStringLiteral("NO")), text("BILLGROUP"), text("SIMBGROUP"), text("CODE"),
         text("CSCODE"), text("DEFFINITION").width(36), text("UNIT"),
         text("RATE").format(QStringLiteral(",0.00")), text("REVRATE"), text("DATEEEFFF"), text("DATEEXP")},
        this);
    auto* import = makeExportButton(QStringLiteral("นำเข้าจาก HOSxP"), this);
    auto* exportCsv = makeExportButton(QStringLiteral("ส่งออก CSV"), this);
    auto* close = makeExportButton(QStringLiteral("Close"), this);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(import);
    buttons->addWidget(exportCsv);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    layout->addWidget(grid_, 1);

    connect(import, &QPushButton::clicked, this, guarded(ui_, [this] {
                // The rows have to be imported before the reload, or the grid would go on showing
                // the old ones.
                groups_.import(QDate::currentDate());
                grid_->reload();
            }));
    connect(exportCsv, &QPushButton::clicked, this,
            guarded(ui_, [this] { groups_.exportRows(QDate::currentDate()); }));
    connect(close, &QPushButton::clicked, this, [this] { window()->close(); });
    resize(1200, 700);
}

}  // namespace orvane
