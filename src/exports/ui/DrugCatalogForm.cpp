/*
 * Presents the record sets of one DrugCatalog in three tabs, each button calling the catalogue and
 * then, where rows may have changed, refreshing the grid. The drug grid has fixed columns and is
 * reloaded in place; the other two are created without a column list and replaced after each load.
 * The category box and the drug grid follow each other: moving to a row sets the box silently, and
 * choosing in the box edits the current row.
 */
#include "exports/ui/DrugCatalogForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/LookupCombo.h"
#include "core/ui/RecordSetGrid.h"
#include "exports/ui/ExportButton.h"
#include "exports/ui/RecordSetColumns.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvane {

namespace {

GridColumn text(const char* field)
{
    const QString name = QString::fromLatin1(field);
    return GridColumn::field(name, name);
}

// A tab: a row of buttons over the grid.
QWidget* tab(QWidget* grid, std::initializer_list<QWidget*> buttons)
{
    // Created without a parent because addTab takes ownership of the page. The layout moves the
    // grid and buttons from the form to the page.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    for (QWidget* b : buttons)
        row->addWidget(b);
    row->addStretch();
    layout->addLayout(row);
    layout->addWidget(grid, 1);
    return page;
}

}  // namespace

DrugCatalogForm::DrugCatalogForm(DataSource& his, UiServices& ui, QDir clientFolder, QWidget* parent)
    : QWidget(parent), ui_(ui), catalog_(his, ui, std::move(clientFolder)), category_(new LookupCombo(this))
{
    setWindowTitle(QStringLiteral("Drug Catalog"));
    // Opened before the categories are read and before the tabs bind their grids to its record
    // sets.
    catalog_.open();
    category_->setItems(catalog_.categories(), QStringLiteral("sks_product_category_id"),
                        QStringLiteral("sks_product_category_name"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("DRUG CATALOG"), this));
    auto* tabs = new QTabWidget(this);
    tabs->addTab(buildHosxpTab(), QStringLiteral("HOSxP"));
    tabs->addTab(buildCsvTab(), QStringLiteral("Csv"));
    tabs->addTab(buildTableTab(), QStringLiteral("DRUGCATALOG"));
    layout->addWidget(tabs, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* close = makeExportButton(QStringLiteral("Close"), this);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    // window() is the nearest enclosing window, which need not be this widget, so the frame around
    // the form closes with it.
    connect(close, &QPushButton::clicked, this, [this] { window()->close(); });
    resize(1200, 700);
}

QWidget* DrugCatalogForm::buildHosxpTab()
{
    drugs_ = new RecordSetGrid(
        catalog_.drugs(),
        {text("icode"), text("name").width(30), text("sks_product_category_id").editable(),
         text("did").editable(), text("sks_dfs_code").editable(), text("generic_name").width(24),
         text("strength"), text("dosageform"), text("units")},
        this);
    auto* show = makeExportButton(QStringLiteral("แสดงจาก HOSxP"), this);
    auto* save = makeExportButton(QStringLiteral("บันทึก"), this);
    // category_ is placed here but created in the constructor's initialiser list, so it exists
    // before any tab is built.
    auto* page =
        tab(drugs_, {show, save, new QLabel(QStringLiteral("sks_product_category"), this), category_});
    category_->setMinimumContentsLength(28);
    connect(show, &QPushButton::clicked, this, guarded(ui_, [this] { showDrugs(); }));
    connect(save, &QPushButton::clicked, this, guarded(ui_, [this] {
                catalog_.saveDrugs();
                drugs_->reload();
            }));
    connect(drugs_, &RecordSetGrid::currentRowChanged, this, [this] { showCategoryOfCurrentDrug(); });
    // The drop-down chooses the category of the current drug by its name.
    connect(category_, &LookupCombo::keyChanged, this, guarded(ui_, [this](const QVariant& key) {
                RecordSet& drugs = catalog_.drugs();
                const int row = drugs_->currentRow();
                // Nothing is edited without a current row or a valid key, or when the drug already
                // has that category. Comparing as text makes a numeric 5 and the string "5" count
                // as equal.
                if (row < 0 || !key.isValid() ||
                    drugs.valueAt(row, drugs.requireField(u"sks_product_category_id")).toString() ==
                        key.toString())
                    return;
                // The grid's current row is applied to the record set explicitly, so that the edit
                // lands on the selected drug.
                drugs.moveTo(row);
                drugs.edit();
                drugs.setValue(u"sks_product_category_id", key);
                // Changes the record set only; saveDrugs is called separately by the save button.
                drugs.post();
                drugs_->reload();
                // Selects the edited drug again after the reload, so the next choice in the box
                // applies to the same one.
                drugs_->setCurrentRow(row);
            }));
    return page;
}

QWidget* DrugCatalogForm::buildCsvTab()
{
    catalogGrid_ = new RecordSetGrid(catalog_.catalog(), {}, this);
    auto* import = makeExportButton(QStringLiteral("นำเข้าจาก HOSxP"), this);
    auto* exportCsv = makeExportButton(QStringLiteral("ส่งออก CSV"), this);
    connect(import, &QPushButton::clicked, this, guarded(ui_, [this] {
                catalog_.importCatalog();
                // The lambda reads catalogGrid_ through `this` at each click, so storing the new
                // grid here is what makes a second import replace the right widget.
                catalogGrid_ = replaceGrid(catalogGrid_, catalog_.catalog());
            }));
    connect(exportCsv, &QPushButton::clicked, this, guarded(ui_, [this] { exportCatalog(); }));
    return tab(catalogGrid_, {import, exportCsv});
}

QWidget* DrugCatalogForm::buildTableTab()
{
    table_ = new RecordSetGrid(catalog_.table(), {}, this);
    auto* show = makeExportButton(QStringLiteral("แสดงผล"), this);
    auto* exportCsv = makeExportButton(QStringLiteral("ส่งออก CSV"), this);
    connect(show, &QPushButton::clicked, this, guarded(ui_, [this] {
                catalog_.showTable();
                // As with the catalogue grid, the member must follow the replacement.
                table_ = replaceGrid(table_, catalog_.table());
            }));
    connect(exportCsv, &QPushButton::clicked, this, guarded(ui_, [this] { catalog_.exportTable(); }));
    return tab(table_, {show, exportCsv});
}

void DrugCatalogForm::showDrugs()
{
    catalog_.showDrugs();
    drugs_->reload();
    // Called directly, so the box is right even if the reload emits no currentRowChanged.
    showCategoryOfCurrentDrug();
}

void DrugCatalogForm::showCategoryOfCurrentDrug()
{
    RecordSet& drugs = catalog_.drugs();
    const int row = drugs_->currentRow();
    // Without the blocker, setting the key could emit keyChanged and run the editing handler when
    // the user has merely moved to another row.
    const QSignalBlocker quiet(category_);
    // The row is checked against the record count as well, since the grid and the record set can
    // differ for a moment during a reload. With no usable row the box gets an invalid key.
    category_->setCurrentKey(row >= 0 && row < drugs.rowCount()
                                 ? drugs.valueAt(row, drugs.requireField(u"sks_product_category_id"))
                                 : QVariant());
}

void DrugCatalogForm::exportCatalog()
{
    // An empty name ends the export without writing. The table tab's export differs: it calls the
    // catalogue without asking for a file here.
    const QString file =
        ui_.chooseFile(QStringLiteral("ส่งออก CSV"), QStringLiteral("CSV (*.csv);;Excel (*.xlsx)"), true);
    if (!file.isEmpty())
        catalog_.exportCatalog(file);
}

}  // namespace orvane
