#pragma once

#include "exports/DrugCatalog.h"

#include <QWidget>

namespace orvane {

class LookupCombo;
class RecordSetGrid;

// The drug catalogue window (a maximised child window, freed when closed):
// tabs "HOSxP" (the active drugs, their clearing-office codes edited and
// saved), "Csv" (the catalogue the office receives, exported to a chosen
// file) and "DRUGCATALOG" (the HIS's drugcatalog table and its export).
class DrugCatalogForm : public QWidget {
    Q_OBJECT
public:
    DrugCatalogForm(DataSource& his, UiServices& ui, QDir clientFolder, QWidget* parent = nullptr);

    DrugCatalog& catalog() { return catalog_; }

private:
    QWidget* buildHosxpTab();
    QWidget* buildCsvTab();
    QWidget* buildTableTab();
    void showDrugs();
    void showCategoryOfCurrentDrug();
    void exportCatalog();

    UiServices& ui_;
    DrugCatalog catalog_;
    LookupCombo* category_;
    RecordSetGrid* drugs_;
    RecordSetGrid* catalogGrid_;
    RecordSetGrid* table_;
};

}  // namespace orvane
