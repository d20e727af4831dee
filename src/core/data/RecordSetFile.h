#pragma once

#include "core/data/PacketError.h"
#include "core/data/RecordSet.h"

#include <QString>

namespace orvane {

// Record sets in files, with their change log: a path ending in ".xml"
// (any letter case) holds the XML data packet, any other path the binary
// record packet (".cds"). Loading goes by the content, so a misnamed file
// still loads. Both throw PacketError for a file that cannot be read or
// written, or whose content is not a valid packet.
namespace RecordSetFile {

void save(const RecordSet& set, const QString& path);
RecordSet load(const QString& path);

}  // namespace RecordSetFile
}  // namespace orvane
