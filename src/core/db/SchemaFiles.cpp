/*
 * Builds the ordered list of SQL files to apply, with base.sql first and then the files of each
 * chosen folder in path order.
 */
#include "core/db/SchemaFiles.h"

#include <algorithm>

namespace orvane {

namespace {

std::vector<std::filesystem::path> sqlFilesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    // A missing folder adds no files and raises no error.
    if (!std::filesystem::is_directory(folder))
        return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".sql")
            files.push_back(entry.path());
    }
    // Directory iteration has no defined order, so sorting is what makes the sequence repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

void append(std::vector<std::filesystem::path>& files, const std::filesystem::path& folder)
{
    for (auto& file : sqlFilesIn(folder)) {
        // With hisFixture set, base.sql turns up again in its folder; skipping it keeps its first
        // place and avoids a second entry.
        if (std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(std::move(file));
    }
}

}  // namespace

std::vector<std::filesystem::path> schemaFiles(const std::filesystem::path& schemaDir, SchemaSelection selection)
{
    std::vector<std::filesystem::path> files{schemaDir / "his" / "base.sql"};
    append(files, schemaDir / "system");
    append(files, schemaDir / "system" / "data");
    if (selection.hisFixture)
        append(files, schemaDir / "his");
    if (selection.dataCentre)
        append(files, schemaDir / "dw");
    if (selection.portal)
        append(files, schemaDir / "portal");
    return files;
}

}  // namespace orvane
