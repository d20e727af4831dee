#pragma once

#include "maintenance/DefinitionPackage.h"

#include <filesystem>

namespace orvane {

// The definition package made from the published table definitions,
// schema/system of the source tree: each <table>.sql (one CREATE TABLE, in the
// order of tables.txt) gives a table's columns, key and indexes; each
// data/<table>.sql (INSERT statements, listed in data/tables.txt) the rows of
// its data file. The build makes ORVANE_ddl.zip with it. Only the forms
// those files are written in are understood; anything else throws
// std::runtime_error naming the file.
DefinitionPackage publishedPackage(const std::filesystem::path& systemDir);

// The parts, for tests: one CREATE TABLE statement, and INSERT statements
// into a table already defined.
TableDefinition parseCreateTable(const QString& statement);
RecordSet parseInserts(const QString& statements, const TableDefinition& table);

}  // namespace orvane
