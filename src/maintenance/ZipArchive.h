#pragma once

#include <QByteArray>
#include <QString>

#include <map>

namespace orvane {

// A zip archive held in memory: entry names (with "/" between folders) to
// their content. Names are kept as the archive gives them.
namespace ZipArchive {

using Entries = std::map<QString, QByteArray>;

// Every file entry of the archive (folder entries are left out). Throws
// std::runtime_error with libzip's reason for bytes that are not a readable
// zip archive or an entry that cannot be read whole.
Entries read(const QByteArray& zip);
// A deflated archive of the entries. Throws std::runtime_error.
QByteArray write(const Entries& entries);

}  // namespace ZipArchive
}  // namespace orvane
