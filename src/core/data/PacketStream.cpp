/*
 * Writes and reads the field definitions at the head of a packet and computes its checksum. Writer
 * and reader must keep the same field order and widths, since nothing in the bytes marks where one
 * item ends.
 */
#include "core/data/PacketStream.h"

#include <zlib.h>

namespace orvane {

namespace {

// A field with three empty strings still takes 22 bytes: three 4-byte lengths, type, size, scale
// and flags.
constexpr std::size_t kMinimumFieldSize = 4 + 1 + 4 + 4 + 1 + 4 + 4;

// Bits that are combined in one byte: a key that auto-increments and is not nullable is stored as
// 5.
enum FieldFlag : std::uint8_t { Key = 1, Nullable = 2, AutoIncrement = 4 };

}  // namespace

void writeFieldDefs(PacketWriter& w, const std::vector<FieldDef>& fields)
{
    w.put(std::uint32_t(fields.size()));
    for (const FieldDef& f : fields) {
        w.putString(f.name);
        w.put(std::uint8_t(f.type));
        w.put(std::int32_t(f.size));
        w.put(std::int32_t(f.scale));
        w.put(std::uint8_t((f.key ? Key : 0) | (f.nullable ? Nullable : 0) |
                           (f.autoIncrement ? AutoIncrement : 0)));
        w.putString(f.originTable);
        w.putString(f.originColumn);
    }
}

std::vector<FieldDef> readFieldDefs(PacketReader& r)
{
    const auto count = r.get<std::uint32_t>("field count");
    // Checked before reserve, so a corrupt count cannot request a huge allocation. With 100 bytes
    // left, 100 / 22 allows at most 4 fields.
    if (count > r.left() / kMinimumFieldSize)
        r.fail("field count " + std::to_string(count) + " exceeds the packet");
    std::vector<FieldDef> fields;
    fields.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        FieldDef f;
        f.name = r.getString("field name");
        const auto type = r.get<std::uint8_t>("field type");
        // The type numbers run from 1 to 17 without a gap, so the two bounds are enough to make
        // the cast below valid.
        if (type < std::uint8_t(FieldType::Int8) || type > std::uint8_t(FieldType::Binary))
            r.fail("unknown field type " + std::to_string(type) + " of field '" + f.name.toStdString() + "'");
        f.type = FieldType(type);
        f.size = r.get<std::int32_t>("field size");
        f.scale = r.get<std::int32_t>("field scale");
        const auto flags = r.get<std::uint8_t>("field flags");
        f.key = flags & Key;
        f.nullable = flags & Nullable;
        f.autoIncrement = flags & AutoIncrement;
        f.originTable = r.getString("origin table");
        f.originColumn = r.getString("origin column");
        fields.push_back(std::move(f));
    }
    return fields;
}

// zlib's CRC-32 reads several bytes a step: a large packet is checked on
// both ends of the wire, where a byte-at-a-time table showed in profiles.
std::uint32_t packetCrc32(const char* data, std::size_t size)
{
    return std::uint32_t(crc32_z(0, reinterpret_cast<const Bytef*>(data), size));
}

}  // namespace orvane
