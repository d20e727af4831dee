/*
 * Turns record sets and change logs into binary packets and back. Both kinds share a header with
 * the field definitions, rows made of a null bitmap and the non-null values, and a closing CRC-32.
 * Writing appends these parts in order and computes the checksum last; reading checks the header
 * and checksum first, then walks the same order with one PacketReader whose position all helpers
 * advance. Values carry no type of their own, so each row is understood only through the field
 * list read before it.
 */
#include "core/data/RecordPacket.h"

#include "core/data/CellValue.h"
#include "core/data/PacketChanges.h"
#include "core/data/PacketStream.h"
#include "core/data/RecordSetLoader.h"

#include <algorithm>
#include <utility>

namespace orvane::RecordPacket {

namespace {

constexpr char kMagic[4] = {'O', 'R', 'P', 'K'};
constexpr std::uint8_t kRecordSetPacket = 1;
constexpr std::uint8_t kChangeLogPacket = 2;
constexpr std::size_t kHeaderSize = 8;  // magic, version, kind, reserved

// --- writing

void writeHeader(PacketWriter& w, QByteArray& out, std::uint8_t kind, const std::vector<FieldDef>& fields)
{
    out.append(kMagic, 4);
    // put takes the width from its argument's type, so kVersion has to be 16 bits wide to match
    // what readHeader takes.
    w.put(kVersion);
    w.put(kind);
    w.put(std::uint8_t(0));
    writeFieldDefs(w, fields);
}

// Expects one cell per field, in field order. The bitmap comes first so that the reader knows
// which values are absent; a null takes no bytes beyond its bit.
void writeCells(PacketWriter& w, QByteArray& out, const std::vector<FieldDef>& fields,
                const std::vector<CellValue>& cells)
{
    // The bitmap starts wherever the packet has grown to, so its offset is kept for setting bits
    // in it afterwards.
    const qsizetype bitmapAt = out.size();
    // Rounded up to whole bytes: 8 fields need one byte, 9 fields need two. Bits start cleared,
    // meaning not null.
    out.append((qsizetype(fields.size()) + 7) / 8, '\0');
    for (std::size_t f = 0; f < fields.size(); ++f) {
        // Lowest bit first: field 10 is bit 2 of the second byte, mask 4.
        if (cells[f].null)
            out[bitmapAt + qsizetype(f / 8)] = char(out[bitmapAt + qsizetype(f / 8)] | (1 << (f % 8)));
    }
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const CellValue& c = cells[f];
        if (c.null)
            continue;
        // The casts decide how many bytes each value takes, because put writes the size of its
        // argument. They must agree with the types readRow asks for, or every later value shifts.
        switch (fields[f].type) {
            case FieldType::Int8:
                w.put(std::int8_t(c.integer));
                break;
            case FieldType::Int16:
                w.put(std::int16_t(c.integer));
                break;
            case FieldType::Int32:
                w.put(std::int32_t(c.integer));
                break;
            case FieldType::Int64:
                w.put(std::int64_t(c.integer));
                break;
            case FieldType::UInt8:
                w.put(std::uint8_t(c.unsignedInteger));
                break;
            case FieldType::UInt16:
                w.put(std::uint16_t(c.unsignedInteger));
                break;
            case FieldType::UInt32:
                w.put(std::uint32_t(c.unsignedInteger));
                break;
            case FieldType::UInt64:
                w.put(std::uint64_t(c.unsignedInteger));
                break;
            case FieldType::Double:
                w.put(c.real);
                break;
            case FieldType::Boolean:
                w.put(std::uint8_t(c.integer != 0));
                // Reduced to exactly 0 or 1, since readRow refuses a larger byte.
                break;
            case FieldType::Time:
                w.put(std::int64_t(c.integer));
                break;
            case FieldType::Decimal:
            case FieldType::String:
            case FieldType::Text:
                w.putString(c.text);
                break;
            case FieldType::Binary:
                w.putBytes(c.bytes.constData(), std::size_t(c.bytes.size()));
                break;
            case FieldType::Date:
            case FieldType::DateTime:
                // A Date takes 4 bytes and a DateTime 11: two for the year, five single bytes for
                // month to second, four for the microseconds.
                w.put(std::uint16_t(c.dateTime.year));
                w.put(std::uint8_t(c.dateTime.month));
                w.put(std::uint8_t(c.dateTime.day));
                if (fields[f].type == FieldType::DateTime) {
                    w.put(std::uint8_t(c.dateTime.hour));
                    w.put(std::uint8_t(c.dateTime.minute));
                    w.put(std::uint8_t(c.dateTime.second));
                    w.put(std::uint32_t(c.dateTime.microsecond));
                }
                break;
        }
    }
}

// For rows held as interface values, such as originals from the change log. Each is converted by
// toCell first, which throws RecordSetError when a value does not fit its field.
void writeRow(PacketWriter& w, QByteArray& out, const std::vector<FieldDef>& fields,
              const std::vector<QVariant>& values)
{
    std::vector<CellValue> cells;
    cells.reserve(fields.size());
    // A list shorter than the field list is filled up with invalid values, so the row still has a
    // cell for every field. Surplus values are ignored.
    for (std::size_t f = 0; f < fields.size(); ++f)
        cells.push_back(toCell(fields[f], f < values.size() ? values[f] : QVariant()));
    writeCells(w, out, fields, cells);
}

// Must be the last step of writing: the checksum covers every byte before it, and anything
// appended or altered later would make readHeader refuse the packet.
void finish(QByteArray& out)
{
    const std::uint32_t crc = packetCrc32(out.constData(), std::size_t(out.size()));
    out.append(reinterpret_cast<const char*>(&crc), sizeof crc);
}

// --- reading

struct Packet {
    std::uint8_t kind = 0;
    std::vector<FieldDef> fields;
};

// Leaves the reader just behind the field definitions, at the first count. The reader must cover
// the body of the same bytes; the checksum is taken directly from the array because the reader's
// range ends before it.
Packet readHeader(PacketReader& r, const QByteArray& bytes)
{
    if (bytes.size() < 4 || std::memcmp(bytes.constData(), kMagic, 4) != 0)
        throw PacketError("Not a record packet: the data does not start with \"ORPK\"");
    // The smallest size accepted here is 12 bytes, 8 of header and 4 of checksum, so the
    // subtraction and the copy below stay inside the data.
    if (std::size_t(bytes.size()) < kHeaderSize + 4)
        throw PacketError("Record packet is truncated: " + std::to_string(bytes.size()) +
                          " bytes cannot hold its header and checksum");
    const std::size_t body = std::size_t(bytes.size()) - 4;
    std::uint32_t stored = 0;
    std::memcpy(&stored, bytes.constData() + body, 4);
    Packet p;
    // The magic was compared above; this only moves the reader past it.
    r.get<std::uint32_t>("magic");
    const auto version = r.get<std::uint16_t>("version");
    // Tested before the checksum, so a packet of another version is reported as such and not as
    // corrupt.
    if (version != kVersion)
        throw PacketError("Record packet version " + std::to_string(version) +
                          " is not supported (this program reads version " + std::to_string(kVersion) + ")");
    // From here on the contents match their checksum, but the later checks still matter: a
    // matching checksum does not prove that counts and values make sense.
    if (packetCrc32(bytes.constData(), body) != stored)
        throw PacketError("Record packet is corrupt or truncated: checksum mismatch");
    p.kind = r.get<std::uint8_t>("packet kind");
    if (p.kind != kRecordSetPacket && p.kind != kChangeLogPacket)
        r.fail("unknown packet kind " + std::to_string(p.kind));
    r.get<std::uint8_t>("reserved byte");
    p.fields = readFieldDefs(r);
    return p;
}

// Counterpart of writeCells. It replaces the contents of cells, which callers reuse from row to
// row, and throws PacketError on a value that is cut off or not allowed for its type.
void readRow(PacketReader& r, const std::vector<FieldDef>& fields, std::vector<CellValue>& cells)
{
    const std::size_t bitmapSize = (fields.size() + 7) / 8;
    r.need(bitmapSize, "null bitmap");
    std::string bitmap(bitmapSize, '\0');
    for (std::size_t i = 0; i < bitmapSize; ++i)
        bitmap[i] = char(r.get<std::uint8_t>("null bitmap"));
    // Resets what the previous row left behind. Without it a null field would keep its old value,
    // since nulls are skipped below.
    cells.assign(fields.size(), CellValue());
    for (std::size_t f = 0; f < fields.size(); ++f) {
        CellValue& c = cells[f];
        // A set bit means null: the cell keeps its default state and no bytes are consumed for it.
        if ((std::uint8_t(bitmap[f / 8]) >> (f % 8)) & 1)
            continue;
        c.null = false;
        const FieldType type = fields[f].type;
        switch (type) {
            case FieldType::Int8:
                c.integer = r.get<std::int8_t>("value");
                break;
            case FieldType::Int16:
                c.integer = r.get<std::int16_t>("value");
                break;
            case FieldType::Int32:
                c.integer = r.get<std::int32_t>("value");
                break;
            case FieldType::Int64:
                c.integer = r.get<std::int64_t>("value");
                break;
            case FieldType::UInt8:
                c.unsignedInteger = r.get<std::uint8_t>("value");
                break;
            case FieldType::UInt16:
                c.unsignedInteger = r.get<std::uint16_t>("value");
                break;
            case FieldType::UInt32:
                c.unsignedInteger = r.get<std::uint32_t>("value");
                break;
            case FieldType::UInt64:
                c.unsignedInteger = r.get<std::uint64_t>("value");
                break;
            case FieldType::Double:
                c.real = r.get<double>("value");
                break;
            case FieldType::Time:
                c.integer = r.get<std::int64_t>("value");
                break;
            case FieldType::Boolean:
                c.integer = r.get<std::uint8_t>("value");
                if (c.integer > 1)
                    r.fail("boolean value " + std::to_string(c.integer) + " in field '" +
                           fields[f].name.toStdString() + "'");
                break;
            case FieldType::Decimal:
                c.text = r.getString("value");
                // Decimals travel as text, so their form is checked here; String and Text accept
                // any content.
                if (!isDecimalText(c.text.toStdString()))
                    r.fail("'" + c.text.toStdString() + "' is not a decimal, in field '" +
                           fields[f].name.toStdString() + "'");
                break;
            case FieldType::String:
            case FieldType::Text:
                c.text = r.getString("value");
                break;
            case FieldType::Binary: {
                std::size_t size = 0;
                const char* data = r.getBytes("value", size);
                c.bytes = QByteArray(data, qsizetype(size));
                break;
            }
            case FieldType::Date:
            case FieldType::DateTime: {
                DateTimeParts& d = c.dateTime;
                d.year = r.get<std::uint16_t>("value");
                d.month = r.get<std::uint8_t>("value");
                d.day = r.get<std::uint8_t>("value");
                const bool withTime = type == FieldType::DateTime;
                if (withTime) {
                    d.hour = r.get<std::uint8_t>("value");
                    d.minute = r.get<std::uint8_t>("value");
                    d.second = r.get<std::uint8_t>("value");
                    d.microsecond = int(r.get<std::uint32_t>("value") & 0x7FFFFFFF);
                }
                // The bytes can hold impossible parts such as month 200, so the combination is
                // checked once all parts are read. For a Date the time parts are still zero from
                // the reset above.
                if (!validDateParts(d, withTime))
                    r.fail("invalid date in field '" + fields[f].name.toStdString() + "'");
                break;
            }
        }
    }
}

// Bounds a count by the bytes left, before anything is reserved or looped over. With 3 fields a
// row takes at least 2 bytes, so 10 bytes left allow no more than 5 rows.
std::uint32_t readCount(PacketReader& r, const char* what, std::size_t minimumItemSize)
{
    const auto count = r.get<std::uint32_t>(what);
    // The divisor is raised to 1 because a deleted row without fields has a minimum size of 0.
    if (count > r.left() / std::max<std::size_t>(minimumItemSize, 1))
        r.fail(std::string(what) + " " + std::to_string(count) + " exceeds the packet");
    return count;
}

// Leftover bytes mean that the sections were not laid out as they were read, so the packet is
// refused even though its checksum matched.
void expectEnd(const PacketReader& r)
{
    if (r.left() != 0)
        r.fail(std::to_string(r.left()) + " unexpected bytes after the last section");
}

// Loads the rows first and only gathers their changes, then reads the deleted rows, and marks the
// changes on the set once the whole packet has been accepted.
RecordSet readRecordSet(PacketReader& r, std::vector<FieldDef> fields)
{
    // A row of nulls is the smallest: one status byte plus the bitmap, so 3 bytes for 9 fields.
    const std::size_t minimumRow = 1 + (fields.size() + 7) / 8;
    RecordSet set(fields);
    PacketChanges changes;
    std::vector<CellValue> cells;
    {
        const std::uint32_t rows = readCount(r, "row count", minimumRow);
        set.reserveRows(int(rows));
        // The loader lives only in this block, so it is destroyed before the changes are restored
        // on the set.
        RecordSet::Loader load(set);
        for (std::uint32_t i = 0; i < rows; ++i) {
            const auto status = r.get<std::uint8_t>("row status");
            // 0 is an unchanged row, 1 an inserted one, 2 a modified one.
            if (status > 2)
                r.fail("unknown row status " + std::to_string(status));
            readRow(r, fields, cells);
            for (std::size_t f = 0; f < cells.size(); ++f)
                load.setCell(int(f), cells[f]);
            load.endRow();
            if (status == 1)
                changes.inserted.push_back(int(i));
            if (status == 2) {
                // A modified row is followed directly by a second row with its original values,
                // which goes into the change list and not into the set.
                readRow(r, fields, cells);
                changes.modified.emplace_back(int(i), fromCells(fields, cells));
            }
        }
    }
    // Deleted rows have no status byte, hence one byte less than for a loaded row.
    const std::uint32_t deleted = readCount(r, "deleted row count", minimumRow - 1);
    for (std::uint32_t i = 0; i < deleted; ++i) {
        readRow(r, fields, cells);
        changes.deleted.push_back(fromCells(fields, cells));
    }
    expectEnd(r);
    changes.restoreTo(set);
    set.first();
    return set;
}

// Each change is a kind byte followed by one or two rows: an Insert has only the current row, a
// Delete only the original, a Modify the original and then the current one.
ChangeLog readChanges(PacketReader& r, std::vector<FieldDef> fields)
{
    ChangeLog log(fields);
    std::vector<CellValue> cells;
    // The smallest change is its kind byte and the bitmap of a single row of nulls.
    const std::uint32_t count = readCount(r, "change count", 1 + (fields.size() + 7) / 8);
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto kind = r.get<std::uint8_t>("change kind");
        if (kind < 1 || kind > 3)
            r.fail("unknown change kind " + std::to_string(kind));
        Change change;
        change.kind = ChangeKind(kind);
        if (change.kind != ChangeKind::Insert) {
            readRow(r, fields, cells);
            change.original = fromCells(fields, cells);
        }
        if (change.kind != ChangeKind::Delete) {
            readRow(r, fields, cells);
            change.current = fromCells(fields, cells);
        }
        log.add(std::move(change));
    }
    expectEnd(r);
    return log;
}

// The reader over the packet without its checksum.
PacketReader bodyReader(const QByteArray& packet)
{
    // Fewer than four bytes give an empty range; readHeader then refuses the data before taking
    // anything from it. The reader points into the packet, which must outlive it and stay
    // unchanged.
    return PacketReader(packet.constData(), packet.size() >= 4 ? std::size_t(packet.size()) - 4 : 0);
}

}  // namespace

// Writes the current rows with their status, then the deleted rows in a section of their own, so
// that reading restores both the data and its change log.
QByteArray write(const RecordSet& set)
{
    QByteArray out;
    PacketWriter w(out);
    writeHeader(w, out, kRecordSetPacket, set.fields());
    w.put(std::uint32_t(set.rowCount()));
    std::vector<CellValue> cells(std::size_t(set.fieldCount()));
    for (int row = 0; row < set.rowCount(); ++row) {
        const int change = set.rowChange(row);
        // Written as explicit numbers because the status has a third case, 0, for rows without a
        // change.
        w.put(std::uint8_t(change == int(ChangeKind::Insert)   ? 1
                           : change == int(ChangeKind::Modify) ? 2
                                                               : 0));
        for (int f = 0; f < set.fieldCount(); ++f)
            cells[std::size_t(f)] = set.cellAt(row, f);
        writeCells(w, out, set.fields(), cells);
        if (change == int(ChangeKind::Modify))
            writeRow(w, out, set.fields(), set.originalValues(row));
    }
    const ChangeLog log = set.changeLog();
    // The count precedes the rows in the packet, so the deletions are counted in one pass and
    // written in a second.
    const auto deleted = std::count_if(log.changes().begin(), log.changes().end(),
                                       [](const Change& c) { return c.kind == ChangeKind::Delete; });
    w.put(std::uint32_t(deleted));
    for (const Change& c : log.changes()) {
        if (c.kind == ChangeKind::Delete)
            writeRow(w, out, set.fields(), c.original);
    }
    finish(out);
    return out;
}

RecordSet read(const QByteArray& packet)
{
    PacketReader r = bodyReader(packet);
    Packet p = readHeader(r, packet);
    if (p.kind != kRecordSetPacket)
        r.fail("the packet holds a change log, not a record set");
    // A RecordSetError raised while the set is filled becomes a PacketError with the byte offset,
    // so a caller sees one kind of error for an unreadable packet.
    try {
        return readRecordSet(r, std::move(p.fields));
    } catch (const RecordSetError& e) {
        r.fail(e.what());
    }
}

// Rows are written in the order readChanges expects, original before current. An empty log still
// gives a valid packet, with a count of 0.
QByteArray writeChangeLog(const ChangeLog& log)
{
    QByteArray out;
    PacketWriter w(out);
    writeHeader(w, out, kChangeLogPacket, log.fields());
    w.put(std::uint32_t(log.size()));
    for (const Change& c : log.changes()) {
        w.put(std::uint8_t(c.kind));
        if (c.kind != ChangeKind::Insert)
            writeRow(w, out, log.fields(), c.original);
        if (c.kind != ChangeKind::Delete)
            writeRow(w, out, log.fields(), c.current);
    }
    finish(out);
    return out;
}

ChangeLog readChangeLog(const QByteArray& packet)
{
    PacketReader r = bodyReader(packet);
    Packet p = readHeader(r, packet);
    // A record set packet is accepted too: it is read again from its start, header included, and
    // the log is taken from the resulting set.
    if (p.kind == kRecordSetPacket)
        return read(packet).changeLog();
    return readChanges(r, std::move(p.fields));
}

// Looks at the first four bytes only. A true result says nothing about version, length or
// checksum, so reading can still throw.
bool looksLikePacket(const QByteArray& bytes)
{
    return bytes.size() >= 4 && std::memcmp(bytes.constData(), kMagic, 4) == 0;
}

}  // namespace orvane::RecordPacket
