#pragma once

#include "core/data/ChangeLog.h"
#include "core/data/PacketError.h"
#include "core/data/RecordSet.h"

#include <QByteArray>

#include <cstdint>

namespace orvane {

// The system's binary record packet: what travels between client and
// orvane-dw and what `.cds` files hold. Layout and version history:
// docs/formats/record-packet.md. Every read checks every length against the
// bytes left and the checksum; a packet that does not hold together throws
// PacketError and never yields a partial record set.
namespace RecordPacket {

inline constexpr std::uint16_t kVersion = 1;

// Field definitions, every row and the pending change log (an edit not yet
// posted is not included). Reading gives a record set with the same values,
// the same changeCount() and changeLog(), the cursor on the first row.
QByteArray write(const RecordSet& set);
RecordSet read(const QByteArray& packet);

// A change log alone (what updateDelta applies). readChangeLog also accepts
// a record-set packet and gives its change log.
QByteArray writeChangeLog(const ChangeLog& log);
ChangeLog readChangeLog(const QByteArray& packet);

// True when the bytes start like a record packet (magic only).
bool looksLikePacket(const QByteArray& bytes);

}  // namespace RecordPacket
}  // namespace orvane
