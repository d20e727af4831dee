#pragma once

#include "core/data/RecordSet.h"
#include "maintenance/ServiceClient.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace orvane {

class DataSource;
class DeploymentSettings;
class UiServices;

// The structure upgrade window's work, without widgets: the list of the
// program's own tables (hosxp_ddl_table), the upgrade from the web service's
// signed definition package, the export of the live structure as a package
// and its upload, and the export of one table's rows as a data file. Memo
// lines go to `note`, in the order they happen (the window shows the newest
// first). Files are written into `workFolder` (the three definition files,
// the package, dataset/<table>.cds).
class UpgradeStructure {
public:
    using Note = std::function<void(const QString&)>;

    UpgradeStructure(DataSource& db, UiServices& ui, const DeploymentSettings& deployment,
                     QString programName, QString workFolder, Note note);

    // Creates hosxp_ddl_table when missing (a failure is only noted), reads
    // this program's rows and the database's ds_ tables.
    void open();
    RecordSet& programTables() { return programTables_; }
    const QStringList& dsTables() const { return dsTables_; }

    // "Upgrade structure": download, check the signature, read the package,
    // ask, upgrade, "Done.". False when it stopped before changing anything.
    bool upgrade();
    // "บันทึก": writes the edited rows; new rows get the program name.
    void save();
    // "Table like DS": a row for every ds_ table not yet listed (not saved).
    void tableLikeDs();
    // "Export CDS": the rows of a table as dataset/<table>.cds.
    void exportCds(const QString& table);
    // "Export Structure": behind the tool passcode; every table of the
    // database (allTables) or the listed ones.
    void exportStructure(bool allTables);
    // The rows of a table, for the second grid.
    RecordSet tableRows(const QString& table);

private:
    QStringList chosenTables(bool allTables);

    DataSource& db_;
    UiServices& ui_;
    const DeploymentSettings& deployment_;
    QString programName_;
    QString workFolder_;
    Note note_;
    ServiceClient service_;
    RecordSet programTables_;
    QStringList dsTables_;
};

}  // namespace orvane
