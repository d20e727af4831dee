/*
 * Packs a record set into one byte block and reads it back: magic, version, reserved word, field
 * definitions, row count, then the rows as stored in memory. write copies the rows unconverted,
 * while read passes them through the loader, which checks a row and reports its size, so the
 * reader finds the next one. Both sides must keep the same order of parts.
 */
#include "core/data/StoredRows.h"

#include "core/data/PacketStream.h"
#include "core/data/RecordSetLoader.h"

#include <cstring>

namespace orvane::StoredRows {

namespace {

constexpr char kMagic[4] = {'O', 'R', 'R', 'W'};

}  // namespace

QByteArray write(const RecordSet& set)
{
    if (set.changeCount() > 0)
        throw RecordSetError("A record set with pending changes cannot be sent as stored rows");
    QByteArray head;
    PacketWriter w(head);
    head.append(kMagic, 4);
    w.put(kVersion);
    w.put(std::uint16_t(0));
    writeFieldDefs(w, set.fields());
    w.put(std::uint32_t(set.rowCount()));
    // Summing the row sizes first lets the block be allocated once.
    qsizetype size = head.size();
    for (int row = 0; row < set.rowCount(); ++row)
        size += qsizetype(RecordSet::Loader::storedRow(set, row).size());
    QByteArray out;
    out.reserve(size);
    out.append(head);
    for (int row = 0; row < set.rowCount(); ++row) {
        const std::string_view stored = RecordSet::Loader::storedRow(set, row);
        out.append(stored.data(), qsizetype(stored.size()));
    }
    return out;
}

RecordSet read(const char* data, std::size_t size)
{
    PacketReader r(data, size);
    if (size < 4 || std::memcmp(data, kMagic, 4) != 0)
        throw PacketError("Not stored rows: the data does not start with \"ORRW\"");
    // The magic was compared on the raw data; reading it again moves the reader past it, so later
    // offsets are right.
    r.get<std::uint32_t>("magic");
    const auto version = r.get<std::uint16_t>("version");
    if (version != kVersion)
        r.fail("stored rows of version " + std::to_string(version) +
               " are not supported (this program reads " + std::to_string(kVersion) + ")");
    r.get<std::uint16_t>("reserved");
    RecordSet set(readFieldDefs(r));
    const auto rows = r.get<std::uint32_t>("row count");
    // A row takes at least its null bitmap: 9 fields need 2 bytes, so 100 bytes left can hold at
    // most 50 rows. This stops a false count before reserveRows acts on it, and a set without
    // fields is refused before the division.
    const std::size_t smallest = (set.fields().size() + 7) / 8;
    if (rows > 0 && (smallest == 0 || rows > r.left() / smallest))
        r.fail("row count " + std::to_string(rows) + " exceeds the data");
    set.reserveRows(int(rows));
    {
        // The inner scope ends the loader before the set is positioned and returned.
        RecordSet::Loader load(set);
        for (std::uint32_t i = 0; i < rows; ++i) {
            const std::size_t at = r.offset();
            try {
                r.skip(load.appendStored(data + at, r.left()));
            } catch (const RecordSetError& error) {
                r.fail(error.what());
            }
        }
    }
    if (r.left() != 0)
        r.fail(std::to_string(r.left()) + " unexpected bytes after the last row");
    set.first();
    return set;
}

}  // namespace orvane::StoredRows
