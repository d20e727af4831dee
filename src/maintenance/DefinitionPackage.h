#pragma once

#include "maintenance/DefinitionTables.h"

#include <QByteArray>

#include <map>

namespace orvane {

// A definition package (<program>_ddl.zip): ddl_table.cds, ddl_field.cds and
// ddl_index.cds, and dataset/<table>.cds with the rows an empty table is
// filled with. Everything is read and checked when the package is read, so
// that a package that cannot be used stops an upgrade before anything is
// changed.
class DefinitionPackage {
public:
    // "ORVANE_ddl.zip" for "ORVANE".
    static QString fileName(const QString& programName);

    // Throws UserError with the reason: not a zip archive, a definition file
    // missing ("ddl_field.cds not found", "ddl_index.cds not found",
    // "ddl_table.cds not found", in that order), a file that is not a record
    // packet (naming it), no column definitions ("Invalid DDL DATA").
    static DefinitionPackage read(const QByteArray& zip);
    // The package of a structure and its data files.
    static DefinitionPackage make(const StructureDefinition& structure,
                                  std::map<QString, RecordSet> data = {});

    QByteArray zip() const;

    const DefinitionTables& tables() const { return tables_; }
    const StructureDefinition& structure() const { return structure_; }
    // The rows of a table's data file; nullptr when the package has none.
    const RecordSet* data(const QString& table) const;

private:
    DefinitionTables tables_;
    StructureDefinition structure_;
    std::map<QString, RecordSet> data_;  // by lower-case table name
};

}  // namespace orvane
