#pragma once

#include "core/data/RecordSet.h"
#include "maintenance/StructureDefinition.h"

namespace orvane {

class DataSource;
class UiServices;

// The three definition tables of a package (ddl_table, ddl_field, ddl_index)
// as record sets with their published column lists, and back. Packages made
// by other tools are read by column name: columns this system does not use
// may be missing or extra.
struct DefinitionTables {
    RecordSet table;  // ddl_table: one row per table of the package
    RecordSet field;  // ddl_field: one row per column
    RecordSet index;  // ddl_index: one row per column of an index

    static DefinitionTables from(const StructureDefinition& structure);
    // The tables of ddl_field, in the order of their first row; columns in
    // field_number order; indexes from ddl_index ("PRIMARY" left out), their
    // columns in field_number order. Throws PacketError naming a missing
    // required column.
    StructureDefinition structure() const;
    // The first column of ddl_table: the tables whose data files are imported.
    QStringList tableList() const;

    // Drops and recreates the three tables in the database and writes these
    // rows into them (100 rows a batch).
    void store(DataSource& db, UiServices& ui) const;
};

}  // namespace orvane
