/*
 * Converts between a zip archive and the definition tables, the structure derived from them and
 * the data rows by table. read() unpacks the entries, decodes the three definition files, derives
 * the structure and then decodes the data files, turning archive and packet errors into UserError.
 * make() starts from a structure instead, and zip() writes either kind of package back. Data is
 * kept under lower-case table names, which data() relies on.
 */
#include "maintenance/DefinitionPackage.h"

#include "core/data/PacketError.h"
#include "core/data/RecordPacket.h"
#include "core/util/UserError.h"
#include "maintenance/ZipArchive.h"

#include <stdexcept>

namespace orvane {

namespace {

const QString kDataFolder = QStringLiteral("dataset/");
const QString kCds = QStringLiteral(".cds");

// Looks up one entry and decodes it; the file's name goes into either error, so the user can tell
// which part of the package is bad.
RecordSet packetOf(const ZipArchive::Entries& entries, const QString& name)
{
    const auto it = entries.find(name);
    if (it == entries.end())
        throw UserError(name + QStringLiteral(" not found"));
    try {
        return RecordPacket::read(it->second);
    } catch (const PacketError& error) {
        throw UserError(QStringLiteral("อ่านแฟ้ม %1 ของชุดนิยามโครงสร้างไม่ได้: %2")
                            .arg(name, QString::fromStdString(error.what())));
    }
}

}  // namespace

QString DefinitionPackage::fileName(const QString& programName)
{
    return programName + QStringLiteral("_ddl.zip");
}

DefinitionPackage DefinitionPackage::read(const QByteArray& zip)
{
    ZipArchive::Entries entries;
    try {
        // Packages made on Windows may name folders with "\".
        for (auto& [name, content] : ZipArchive::read(zip))
            entries[QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'))] = std::move(content);
    } catch (const std::runtime_error& error) {
        throw UserError(QStringLiteral("อ่านชุดนิยามโครงสร้างไม่ได้: ") + QString::fromStdString(error.what()));
    }
    DefinitionPackage package;
    package.tables_.field = packetOf(entries, QStringLiteral("ddl_field.cds"));
    package.tables_.index = packetOf(entries, QStringLiteral("ddl_index.cds"));
    package.tables_.table = packetOf(entries, QStringLiteral("ddl_table.cds"));
    // The packets may decode well and still lack a column that structure() requires, which it
    // reports as a PacketError.
    try {
        package.structure_ = package.tables_.structure();
    } catch (const PacketError& error) {
        throw UserError(QStringLiteral("ชุดนิยามโครงสร้างไม่ถูกต้อง: ") + QString::fromStdString(error.what()));
    }
    // The structure gets its tables from the ddl_field rows, so a package that lists tables in
    // ddl_table but has no field rows is refused here too.
    if (package.structure_.tables.empty())
        throw UserError(QStringLiteral("Invalid DDL DATA"));
    for (const auto& [name, content] : entries) {
        if (!name.startsWith(kDataFolder, Qt::CaseInsensitive) || !name.endsWith(kCds, Qt::CaseInsensitive))
            continue;
        // Cuts off the folder and the extension: "dataset/Ovst.cds" has 16 characters, less 8 and
        // 4 leaves "Ovst", stored as "ovst".
        const QString table = name.mid(kDataFolder.size(), name.size() - kDataFolder.size() - kCds.size());
        package.data_[table.toLower()] = packetOf(entries, name);
    }
    return package;
}

// Keeps the structure just as given. Reading the zipped package back derives it anew from the
// tables, which puts indexes in name order and drops any named PRIMARY.
DefinitionPackage DefinitionPackage::make(const StructureDefinition& structure,
                                          std::map<QString, RecordSet> data)
{
    DefinitionPackage package;
    package.tables_ = DefinitionTables::from(structure);
    package.structure_ = structure;
    // Names that differ only in case share one key, and the later one replaces the earlier.
    for (auto& [table, rows] : data)
        package.data_[table.toLower()] = std::move(rows);
    return package;
}

// The three definition files are always written, even without rows, because read() refuses a
// package that lacks one.
QByteArray DefinitionPackage::zip() const
{
    ZipArchive::Entries entries{{QStringLiteral("ddl_table.cds"), RecordPacket::write(tables_.table)},
                                {QStringLiteral("ddl_field.cds"), RecordPacket::write(tables_.field)},
                                {QStringLiteral("ddl_index.cds"), RecordPacket::write(tables_.index)}};
    for (const auto& [table, rows] : data_)
        entries[kDataFolder + table + kCds] = RecordPacket::write(rows);
    return ZipArchive::write(entries);
}

const RecordSet* DefinitionPackage::data(const QString& table) const
{
    // The result points into this package's map, so it must not be used after the package is gone.
    const auto it = data_.find(table.toLower());
    return it == data_.end() ? nullptr : &it->second;
}

}  // namespace orvane
