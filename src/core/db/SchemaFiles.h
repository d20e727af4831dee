#pragma once

#include <filesystem>
#include <vector>

namespace orvane {

// Which table definitions of schema/ a database gets.
struct SchemaSelection {
    bool hisFixture = false;  // the HIS tables the system reads (tests, demo)
    bool dataCentre = false;  // the data-centre-only tables
    bool portal = false;      // the maker's web service's tables
};

// The SQL files to apply, in order: the HIS base tables, the system's tables
// and their reference rows, then what the selection adds. Every file creates
// only what is missing, so applying them again is harmless.
std::vector<std::filesystem::path> schemaFiles(const std::filesystem::path& schemaDir, SchemaSelection selection);

}  // namespace orvane
