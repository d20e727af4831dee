#pragma once

#include "core/data/PacketError.h"
#include "core/data/RecordSet.h"

#include <QByteArray>

#include <cstdint>

namespace orvane {

// A record set's rows as they are kept in memory (RowLayout.h), behind the
// field definitions: what orvane-dw sends from wire version 2 on
// (docs/formats/dw-wire.md). Unlike the record packet, no value is converted
// on either end, so a large result costs little more than its bytes. It
// carries no change log: it is for results read from the database.
namespace StoredRows {

inline constexpr std::uint16_t kVersion = 1;

// Throws RecordSetError for a set with pending changes or being edited.
QByteArray write(const RecordSet& set);
// Checks every length, offset and value form; throws PacketError naming the
// byte offset and the reason, never yields a partial record set.
RecordSet read(const char* data, std::size_t size);

}  // namespace StoredRows
}  // namespace orvane
