/*
 * Drives the structure upgrade and its counterpart, the export. open loads two lists: the
 * program's registered tables as an editable record set, and the names of the database's ds_
 * tables. tableLikeDs adds to the record set in memory, and save writes the change log to the
 * server. upgrade takes a signed package from the service and passes it to StructureUpgrade, while
 * exportStructure builds a package from the live structure and uploads it. open must come before
 * save and tableLikeDs, which work on what it loads.
 */
#include "maintenance/UpgradeStructure.h"

#include "core/app/PasscodePrompt.h"
#include "core/data/RecordSetFile.h"
#include "core/db/DatabaseError.h"
#include "core/source/DataSource.h"
#include "core/util/BusyGuard.h"
#include "core/util/DeploymentSettings.h"
#include "core/util/UiServices.h"
#include "maintenance/DefinitionPackage.h"
#include "maintenance/LiveStructure.h"
#include "maintenance/PackageDownload.h"
#include "maintenance/PackageSignature.h"
#include "maintenance/StructureUpgrade.h"

#include <QDir>
#include <QSaveFile>

#include <stdexcept>

namespace orvane {

namespace {

const QString kListTable = QStringLiteral("select * from hosxp_ddl_table");

void writeFile(const QString& path, const QByteArray& content)
{
    // QSaveFile writes to a temporary file and puts it in place in commit, so a failed write
    // leaves an earlier file at this path as it was. A failed open, a short write and a failed
    // commit end in the same exception.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
}

}  // namespace

UpgradeStructure::UpgradeStructure(DataSource& db, UiServices& ui, const DeploymentSettings& deployment,
                                   QString programName, QString workFolder, Note note)
    : db_(db),
      ui_(ui),
      deployment_(deployment),
      programName_(std::move(programName)),
      workFolder_(std::move(workFolder)),
      note_(std::move(note)),
      service_(deployment.serviceBaseUrl())
{
    service_.setBearerToken(deployment.publishToken());
}

void UpgradeStructure::open()
{
    // An account that may not create tables can still go on if the table exists; if it does not,
    // the select below fails.
    try {
        db_.getDataSet(QStringLiteral(
            "create table if not exists hosxp_ddl_table (table_name varchar(150) not null default '', "
            "program_name varchar(100) null, primary key (table_name), key table_name (table_name)) "
            "default charset=tis620"));
    } catch (const DatabaseError& error) {
        note_(error.message());
    }
    programTables_ = db_.getDataSet(kListTable + QStringLiteral(" where program_name = ?"), {programName_});
    // The escaped underscore is literal, so ds_drug matches and dsdrug does not. Grouping reduces
    // the one row per column to one per table.
    dsTables_ =
        db_.sqlList(QStringLiteral("select table_name from information_schema.columns "
                                   "where table_schema = database() and table_name like 'ds\\_%' "
                                   "group by table_name order by table_name"));
}

bool UpgradeStructure::upgrade()
{
    std::optional<SignedFile> package;
    {
        // The inner block ends the busy state before a message or question is shown.
        BusyGuard busy(ui_);
        package = downloadSigned(service_, DefinitionPackage::fileName(programName_));
    }
    if (!package) {
        ui_.message(QStringLiteral("Error Can not download file Check Internet Connection "));
        return false;
    }
    // Nothing of the package is used before its signature holds.
    PackageSignature::check(package->name, package->content, package->signature,
                            deployment_.packagePublicKey());
    // Read before the question, so an exception raised by an unreadable package comes before the
    // database is changed.
    const DefinitionPackage definitions = DefinitionPackage::read(package->content);
    if (!ui_.confirm(QStringLiteral("ต้องการ Upgrade Structrue ใช่หรือไม่!!!")))
        return false;
    BusyGuard busy(ui_);
    const UpgradeResult result = StructureUpgrade(db_, ui_, note_).run(definitions);
    note_(QStringLiteral("%1 changes, %2 rows imported, %3 failed")
              .arg(result.changes.size())
              .arg(result.importedRows)
              .arg(result.failures.size()));
    // Also shown when single statements failed: their number is in the note above, and the return
    // value is still true.
    ui_.message(QStringLiteral("Done."));
    return true;
}

void UpgradeStructure::save()
{
    // Posts a row that is still being edited, so that the loop and the change log see its values.
    programTables_.post();
    for (int r = 0; r < programTables_.rowCount(); ++r) {
        if (programTables_.valueAt(r, programTables_.requireField(u"program_name")).toString() ==
            programName_)
            continue;
        programTables_.moveTo(r);
        programTables_.edit();
        programTables_.setValue(u"program_name", programName_);
        programTables_.post();
    }
    db_.updateDelta(programTables_.changeLog(), kListTable);
    // Merged only after the update went through: if updateDelta throws, the log still holds the
    // changes for another save.
    programTables_.mergeChangeLog();
}

void UpgradeStructure::tableLikeDs()
{
    for (const QString& table : dsTables_) {
        // The search covers rows added by an earlier call, so calling this twice does not list a
        // table twice.
        if (programTables_.locate(u"table_name", table, true))
            continue;
        programTables_.append();
        programTables_.setValue(u"table_name", table);
        programTables_.setValue(u"program_name", programName_);
        programTables_.post();
    }
}

RecordSet UpgradeStructure::tableRows(const QString& table)
{
    // A backtick would end the quoted identifier, so backticks are taken out; unlike doubling
    // them, this changes a name that contains one.
    return db_.getDataSet(QStringLiteral("select * from `%1`").arg(QString(table).remove(QLatin1Char('`'))));
}

void UpgradeStructure::exportCds(const QString& table)
{
    if (table.isEmpty())
        return;
    QDir(workFolder_).mkpath(QStringLiteral("dataset"));
    RecordSetFile::save(tableRows(table),
                        QDir(workFolder_).filePath(QStringLiteral("dataset/%1.cds").arg(table)));
    ui_.message(QStringLiteral(" Export Complate ") + table);
}

QStringList UpgradeStructure::chosenTables(bool allTables)
{
    if (allTables)
        return db_.sqlList(QStringLiteral("show tables"));
    // The query below reads the list from the server, so pending edits must be saved first. Its
    // join leaves out listed tables that the database does not have.
    save();
    return db_.sqlList(QStringLiteral("select t.table_name from information_schema.tables t "
                                      "join hosxp_ddl_table h on h.table_name = t.table_name "
                                      "where t.table_schema = database() and h.program_name = ? "
                                      "order by t.table_name"),
                       {programName_});
}

void UpgradeStructure::exportStructure(bool allTables)
{
    if (!askToolPasscode(ui_, deployment_))
        return;
    BusyGuard busy(ui_);
    QDir(workFolder_).mkpath(QStringLiteral("stru"));
    const QStringList tables = chosenTables(allTables);
    for (const QString& table : tables)
        note_(QStringLiteral("Add table %1 to structure list").arg(table));
    const DefinitionPackage package = DefinitionPackage::make(LiveStructure(db_).tables(tables));
    package.tables().store(db_, ui_);
    note_(QStringLiteral("Create index sequence"));
    const QDir folder(workFolder_);
    RecordSetFile::save(package.tables().field, folder.filePath(QStringLiteral("ddl_field.cds")));
    RecordSetFile::save(package.tables().index, folder.filePath(QStringLiteral("ddl_index.cds")));
    RecordSetFile::save(package.tables().table, folder.filePath(QStringLiteral("ddl_table.cds")));

    const QString fileName = DefinitionPackage::fileName(programName_);
    const QString path = folder.filePath(fileName);
    QByteArray zip;
    try {
        // The upload sends these bytes from memory, not the file. A failure to zip or write
        // returns before the service is contacted.
        zip = package.zip();
        writeFile(path, zip);
    } catch (const std::exception& error) {
        ui_.message(QStringLiteral("Exception: ") + QString::fromUtf8(error.what()));
        return;
    }
    try {
        service_.postFile(QStringLiteral("download/upload_file.php"), QStringLiteral("zip_file"), fileName,
                          zip);
    } catch (const std::exception& error) {
        // The package file is removed whether or not the upload succeeds; the three definition
        // files stay in the work folder.
        QFile::remove(path);
        ui_.message(QStringLiteral("Error encountered during POST: ") + QString::fromUtf8(error.what()));
        return;
    }
    QFile::remove(path);
    ui_.message(QStringLiteral("export Ok!"));
}

}  // namespace orvane
