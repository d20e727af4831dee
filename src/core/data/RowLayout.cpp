/*
 * Defines the packed form of a row: a null bitmap with one bit per field, then a fixed-width slot
 * per field, then the bytes of the variable-length values in field order. The slot of a variable
 * field holds the offset where its value ends, counted from the start of the variable part; the
 * value begins where the previous variable field ended. RowLayout computes the slots, reads cells
 * and checks rows from outside. RowBuilder collects values in any order, and writeTo() puts them
 * into this form. Reading and writing must agree on widths, bit positions and the wide mark.
 */
#include "core/data/RowLayout.h"

#include "core/data/RecordSet.h"
#include "core/util/Tis620Codec.h"

#include <QDateTime>

#include <bit>

namespace orvane {

// Numbers are copied to and from rows in the machine's own byte order, so another order would give
// different row bytes.
static_assert(std::endian::native == std::endian::little, "rows are stored little-endian");

namespace {

// The widths must match what the load and store functions use for each type. Variable fields take
// four bytes for their end offset, not for the value.
std::uint32_t slotWidth(FieldType type)
{
    switch (type) {
        case FieldType::Int8:
        case FieldType::UInt8:
        case FieldType::Boolean:
            return 1;
        case FieldType::Int16:
        case FieldType::UInt16:
            return 2;
        case FieldType::Int32:
        case FieldType::UInt32:
        case FieldType::Date:
            return 4;
        case FieldType::Int64:
        case FieldType::UInt64:
        case FieldType::Double:
        case FieldType::Time:
        case FieldType::DateTime:
            return 8;
        case FieldType::Decimal:
        case FieldType::String:
        case FieldType::Text:
        case FieldType::Binary:
            return 4;
    }
    return 8;
}

bool variableType(FieldType type)
{
    return type == FieldType::Decimal || type == FieldType::String || type == FieldType::Text ||
           type == FieldType::Binary;
}

// The top bit of a variable field's end offset marks its value as UTF-16. The other 31 bits are
// the offset, so the mark must be masked off before any comparison or arithmetic.
constexpr std::uint32_t kWideText = 1u << 31;

// Whether every character has a byte in Windows-874 (ASCII and Thai: the
// text of this system; the rarer punctuation of 0x80-0xA0 goes wide).
bool narrowText(QStringView text)
{
    // One character outside these ranges makes the whole text wide. Surrogates fall outside them
    // too, so characters beyond the basic plane are kept as UTF-16 pairs.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80 && !(u >= 0x0E01 && u <= 0x0E3A) && !(u >= 0x0E3F && u <= 0x0E5B))
            return false;
    }
    return true;
}

// Slots follow each other without padding and may lie at odd addresses, so values are copied with
// memcpy instead of being read through a cast pointer.
template <typename T>
T load(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
void store(char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

std::uint32_t packDate(const DateTimeParts& p)
{
    // 2024-05-17 becomes 0x07E80511: the year in the upper 16 bits, then one byte each for month
    // and day.
    return std::uint32_t(p.year) << 16 | std::uint32_t(p.month) << 8 | std::uint32_t(p.day);
}

DateTimeParts unpackDate(std::uint32_t v)
{
    DateTimeParts p;
    p.year = int(v >> 16);
    p.month = int(v >> 8 & 0xFF);
    p.day = int(v & 0xFF);
    return p;
}

std::uint64_t packDateTime(const DateTimeParts& p)
{
    // From the low end: 20 bits of microseconds, 6 of seconds, 6 of minutes, 5 of hours, 5 of
    // days, 4 of months, then the year. Parts are not masked here, so they must be in range: a
    // month of 16 would set the lowest bit of the year. unpackDateTime() must use the same
    // positions.
    return std::uint64_t(p.year) << 46 | std::uint64_t(p.month) << 42 | std::uint64_t(p.day) << 37 |
           std::uint64_t(p.hour) << 32 | std::uint64_t(p.minute) << 26 | std::uint64_t(p.second) << 20 |
           std::uint64_t(p.microsecond);
}

DateTimeParts unpackDateTime(std::uint64_t v)
{
    DateTimeParts p;
    p.year = int(v >> 46 & 0x3FFF);
    p.month = int(v >> 42 & 0xF);
    p.day = int(v >> 37 & 0x1F);
    p.hour = int(v >> 32 & 0x1F);
    p.minute = int(v >> 26 & 0x3F);
    p.second = int(v >> 20 & 0x3F);
    p.microsecond = int(v & 0xFFFFF);
    return p;
}

// Reading at the field's own width extends the sign: the bytes FF FF in an Int16 slot give -1, not
// 65535.
qint64 loadSigned(const char* p, FieldType type)
{
    switch (type) {
        case FieldType::Int8:
            return load<std::int8_t>(p);
        case FieldType::Int16:
            return load<std::int16_t>(p);
        case FieldType::Int32:
            return load<std::int32_t>(p);
        default:
            return load<std::int64_t>(p);
    }
}

quint64 loadUnsigned(const char* p, FieldType type)
{
    switch (type) {
        case FieldType::UInt8:
            return load<std::uint8_t>(p);
        case FieldType::UInt16:
            return load<std::uint16_t>(p);
        case FieldType::UInt32:
            return load<std::uint32_t>(p);
        default:
            return load<std::uint64_t>(p);
    }
}

}  // namespace

RowLayout::RowLayout(const std::vector<FieldDef>& fields)
{
    const std::size_t n = fields.size();
    types_.reserve(n);
    slot_.reserve(n);
    prevVar_.reserve(n);
    // The slots start after the bitmap, rounded up to whole bytes. For Int32, String, Int16 and
    // Decimal the bitmap takes 1 byte, the slots lie at 1, 5, 9 and 11, and the fixed size is 15.
    std::uint32_t offset = std::uint32_t((n + 7) / 8);
    for (std::size_t i = 0; i < n; ++i) {
        const FieldType type = fields[i].type;
        types_.push_back(type);
        slot_.push_back(offset);
        offset += slotWidth(type);
        if (variableType(type)) {
            // Links each variable field to the one before it, whose end is this one's beginning.
            // In the example above String gets kFirstVar and Decimal gets 1.
            prevVar_.push_back(lastVar_ < 0 ? kFirstVar : lastVar_);
            lastVar_ = int(i);
        } else {
            prevVar_.push_back(kFixed);
        }
    }
    fixedSize_ = offset;
}

std::size_t RowLayout::rowSize(const char* row) const
{
    if (lastVar_ < 0)
        return fixedSize_;
    // The last variable field's end is the length of the whole variable part, even when that field
    // is null, because a null repeats the end before it.
    return fixedSize_ + (load<std::uint32_t>(row + slot_[std::size_t(lastVar_)]) & ~kWideText);
}

std::size_t RowLayout::checkedRowSize(const char* row, std::size_t available) const
{
    const auto refuse = [](int field, const char* what) {
        throw RecordSetError("Stored row refused: " + std::string(what) + " in field " +
                             std::to_string(field + 1));
    };
    // Must come first: the loop below reads the bitmap and the slots, and the subtraction after
    // this check would wrap around.
    if (available < fixedSize_)
        throw RecordSetError("Stored row refused: " + std::to_string(available) +
                             " bytes cannot hold its fixed part of " + std::to_string(fixedSize_));
    const std::size_t varRoom = available - fixedSize_;
    std::uint32_t end = 0;
    for (int f = 0; f < fieldCount(); ++f) {
        const FieldType t = types_[std::size_t(f)];
        const char* p = row + slot_[std::size_t(f)];
        const bool null = isNull(row, f);
        if (isVariable(f)) {
            const std::uint32_t stored = load<std::uint32_t>(p);
            const std::uint32_t next = stored & ~kWideText;
            const bool wide = (stored & kWideText) != 0;
            // Ends may not run backwards or past the available bytes: 5 followed by 3 is refused.
            // The checks below compute next - end and rely on this one.
            if (next < end || next > varRoom)
                refuse(f, "a value outside its row");
            // A null value must repeat the previous end without the wide mark, just as writeTo()
            // stores it.
            if (null && (next != end || wide))
                refuse(f, "bytes of a null value");
            // cell() makes a string of size / 2 characters but copies `size` bytes, so an odd
            // length would write past its characters.
            if (wide && ((t != FieldType::String && t != FieldType::Text) || (next - end) % 2 != 0))
                refuse(f, "a UTF-16 value of broken characters");
            if (!null && t == FieldType::Decimal &&
                !isDecimalText(std::string_view(row + fixedSize_ + end, next - end)))
                refuse(f, "a decimal that is not digits");
            end = next;
        } else if (!null && t == FieldType::Date) {
            if (!validDateParts(unpackDate(load<std::uint32_t>(p)), false))
                refuse(f, "an invalid date");
        } else if (!null && t == FieldType::DateTime) {
            if (!validDateParts(unpackDateTime(load<std::uint64_t>(p)), true))
                refuse(f, "an invalid date and time");
        }
    }
    // Bytes after this point are not part of the row; they may belong to the next one.
    return fixedSize_ + end;
}

// Finds a variable value from two end offsets: with a String ending at 5 and the next field, a
// Decimal, ending at 12, the Decimal starts at 5 and has 7 bytes. The result points into the row
// and has no terminating zero.
const char* RowLayout::varData(const char* row, int field, std::size_t& size, bool& wide) const
{
    const int prev = prevVar_[std::size_t(field)];
    // The previous value may be wide, so its mark is removed here too.
    const std::uint32_t begin =
        prev == kFirstVar ? 0 : load<std::uint32_t>(row + slot_[std::size_t(prev)]) & ~kWideText;
    const std::uint32_t end = load<std::uint32_t>(row + slot_[std::size_t(field)]);
    wide = (end & kWideText) != 0;
    size = (end & ~kWideText) - begin;
    return row + fixedSize_ + begin;
}

CellValue RowLayout::cell(const char* row, int field) const
{
    CellValue c;
    if (isNull(row, field))
        return c;
    c.null = false;
    const FieldType t = type(field);
    const char* p = row + slot_[std::size_t(field)];
    std::size_t size = 0;
    bool wide = false;
    switch (t) {
        case FieldType::Int8:
        case FieldType::Int16:
        case FieldType::Int32:
        case FieldType::Int64:
            c.integer = loadSigned(p, t);
            break;
        case FieldType::UInt8:
        case FieldType::UInt16:
        case FieldType::UInt32:
        case FieldType::UInt64:
            c.unsignedInteger = loadUnsigned(p, t);
            break;
        case FieldType::Boolean:
            c.integer = load<std::uint8_t>(p);
            break;
        case FieldType::Double:
            c.real = load<double>(p);
            break;
        case FieldType::Time:
            c.integer = load<std::int64_t>(p);
            break;
        case FieldType::Date:
            c.dateTime = unpackDate(load<std::uint32_t>(p));
            break;
        case FieldType::DateTime:
            c.dateTime = unpackDateTime(load<std::uint64_t>(p));
            break;
        case FieldType::Decimal: {
            const char* data = varData(row, field, size, wide);
            c.text = QString::fromLatin1(data, qsizetype(size));
            break;
        }
        case FieldType::String:
        case FieldType::Text: {
            const char* data = varData(row, field, size, wide);
            if (wide) {
                c.text = QString(qsizetype(size / 2), Qt::Uninitialized);
                // Copied bytewise because the value may start at an odd address in the row.
                std::memcpy(c.text.data(), data, size);
            } else {
                c.text = tis620::decode(data, qsizetype(size));
            }
            break;
        }
        case FieldType::Binary: {
            const char* data = varData(row, field, size, wide);
            c.bytes = QByteArray(data, qsizetype(size));
            break;
        }
    }
    return c;
}

// Numbers and booleans skip the CellValue; the other types go through cell() and fromCell().
// Integers of any width come out as 64-bit values, so an Int8 field gives a qint64.
QVariant RowLayout::value(const char* row, int field) const
{
    if (isNull(row, field))
        return {};
    const FieldType t = type(field);
    const char* p = row + slot_[std::size_t(field)];
    switch (t) {
        case FieldType::Int8:
        case FieldType::Int16:
        case FieldType::Int32:
        case FieldType::Int64:
            return QVariant(loadSigned(p, t));
        case FieldType::UInt8:
        case FieldType::UInt16:
        case FieldType::UInt32:
        case FieldType::UInt64:
            return QVariant(loadUnsigned(p, t));
        case FieldType::Double:
            return QVariant(load<double>(p));
        case FieldType::Boolean:
            return QVariant(load<std::uint8_t>(p) != 0);
        default:
            return fromCell(t, cell(row, field));
    }
}

RowBuilder::RowBuilder(const RowLayout& layout)
    : layout_(layout),
      fixed_(layout.fixedSize()),
      pieces_(std::size_t(layout.fieldCount())),
      wide_(std::size_t(layout.fieldCount()))
{
    // The new buffers hold zeros, and a zero bit means not null, so the row has to be cleared
    // before use.
    clear();
}

void RowBuilder::clear()
{
    const int n = layout_.fieldCount();
    if (!fixed_.empty())
        std::memset(fixed_.data(), 0, fixed_.size());
    // A set bit means null: field 10 is bit 2 of byte 1. Each setter that stores a value calls
    // markSet() afterwards.
    for (int f = 0; f < n; ++f)
        fixed_[std::size_t(f >> 3)] |= char(1 << (f & 7));
    var_.clear();
    std::fill(pieces_.begin(), pieces_.end(), std::pair<std::uint32_t, std::uint32_t>{0, 0});
    std::fill(wide_.begin(), wide_.end(), false);
}

void RowBuilder::setNull(int field)
{
    fixed_[std::size_t(field >> 3)] |= char(1 << (field & 7));
    // An empty piece makes writeTo() repeat the previous end, which checkedRowSize() demands of a
    // null. Bytes stored earlier for the field stay in var_ but are no longer used.
    pieces_[std::size_t(field)] = {0, 0};
    wide_[std::size_t(field)] = false;
}

// Narrows to the field's width without a check, so callers must make sure that the value fits.
void RowBuilder::setSigned(int field, qint64 value)
{
    char* p = fixed_.data() + layout_.slot(field);
    switch (layout_.type(field)) {
        case FieldType::Int8:
        case FieldType::Boolean:
            store(p, std::int8_t(value));
            break;
        case FieldType::Int16:
            store(p, std::int16_t(value));
            break;
        case FieldType::Int32:
            store(p, std::int32_t(value));
            break;
        default:
            store(p, std::int64_t(value));
            break;
    }
    markSet(field);
}

void RowBuilder::setUnsigned(int field, quint64 value)
{
    char* p = fixed_.data() + layout_.slot(field);
    switch (layout_.type(field)) {
        case FieldType::UInt8:
            store(p, std::uint8_t(value));
            break;
        case FieldType::UInt16:
            store(p, std::uint16_t(value));
            break;
        case FieldType::UInt32:
            store(p, std::uint32_t(value));
            break;
        default:
            store(p, std::uint64_t(value));
            break;
    }
    markSet(field);
}

void RowBuilder::setDouble(int field, double value)
{
    store(fixed_.data() + layout_.slot(field), value);
    markSet(field);
}

void RowBuilder::setDate(int field, const DateTimeParts& parts)
{
    store(fixed_.data() + layout_.slot(field), packDate(parts));
    markSet(field);
}

void RowBuilder::setDateTime(int field, const DateTimeParts& parts)
{
    store(fixed_.data() + layout_.slot(field), packDateTime(parts));
    markSet(field);
}

void RowBuilder::setTime(int field, qint64 microseconds)
{
    store(fixed_.data() + layout_.slot(field), std::int64_t(microseconds));
    markSet(field);
}

char* RowBuilder::reserveVariable(int field, std::size_t size)
{
    // Values are appended in the order they are set, not in field order; pieces_ remembers where
    // each one lies. Setting a field twice leaves the old bytes behind and points to the new ones.
    // The returned pointer holds only until var_ grows again.
    const std::size_t at = var_.size();
    var_.resize(at + size);
    pieces_[std::size_t(field)] = {std::uint32_t(at), std::uint32_t(size)};
    wide_[std::size_t(field)] = false;
    markSet(field);
    return var_.data() + at;
}

void RowBuilder::setVariable(int field, const void* data, std::size_t size)
{
    char* p = reserveVariable(field, size);
    // An empty value may come with a null pointer, which memcpy must not be given.
    if (size > 0)
        std::memcpy(p, data, size);
}

void RowBuilder::setText(int field, QStringView text)
{
    if (narrowText(text)) {
        const QByteArray bytes = tis620::encode(text);
        setVariable(field, bytes.constData(), std::size_t(bytes.size()));
        return;
    }
    setVariable(field, text.data(), std::size_t(text.size()) * 2);
    // Set after the copy because reserveVariable() resets the mark; before it, the UTF-16 bytes
    // would later be decoded as Windows-874.
    wide_[std::size_t(field)] = true;
}

void RowBuilder::setWindows874(int field, const char* data, std::size_t size)
{
    setVariable(field, data, size);
}

// Picks the member of the cell that belongs to the field's type and ignores the rest.
void RowBuilder::setCell(int field, const CellValue& cell)
{
    if (cell.null) {
        setNull(field);
        return;
    }
    switch (layout_.type(field)) {
        case FieldType::Int8:
        case FieldType::Int16:
        case FieldType::Int32:
        case FieldType::Int64:
        case FieldType::Boolean:
            setSigned(field, cell.integer);
            break;
        case FieldType::UInt8:
        case FieldType::UInt16:
        case FieldType::UInt32:
        case FieldType::UInt64:
            setUnsigned(field, cell.unsignedInteger);
            break;
        case FieldType::Double:
            setDouble(field, cell.real);
            break;
        case FieldType::Time:
            setTime(field, cell.integer);
            break;
        case FieldType::Date:
            setDate(field, cell.dateTime);
            break;
        case FieldType::DateTime:
            setDateTime(field, cell.dateTime);
            break;
        case FieldType::Decimal: {
            const QByteArray digits = cell.text.toLatin1();
            setVariable(field, digits.constData(), std::size_t(digits.size()));
            break;
        }
        case FieldType::String:
        case FieldType::Text:
            setText(field, cell.text);
            break;
        case FieldType::Binary:
            setVariable(field, cell.bytes.constData(), std::size_t(cell.bytes.size()));
            break;
    }
}

std::size_t RowBuilder::size() const
{
    std::size_t total = fixed_.size();
    for (int f = 0; f < layout_.fieldCount(); ++f) {
        // Adds up the pieces instead of taking var_.size(), which also counts replaced values. The
        // total must equal what writeTo() writes, as the target needs that much room.
        if (layout_.isVariable(f))
            total += pieces_[std::size_t(f)].second;
    }
    return total;
}

void RowBuilder::writeTo(char* target) const
{
    if (!fixed_.empty())
        std::memcpy(target, fixed_.data(), fixed_.size());
    char* var = target + fixed_.size();
    std::uint32_t end = 0;
    for (int f = 0; f < layout_.fieldCount(); ++f) {
        if (!layout_.isVariable(f))
            continue;
        // Puts the values into field order, which varData() depends on, whatever order they were
        // set in.
        const auto [at, size] = pieces_[std::size_t(f)];
        if (size > 0)
            std::memcpy(var + end, var_.data() + at, size);
        end += size;
        // Null and empty values store the unchanged end: a String of 5 bytes, a null Text and a
        // Decimal of 7 give 5, 5 and 12. The offsets go only into the target, so the builder
        // itself stays unchanged.
        store(target + layout_.slot(f), wide_[std::size_t(f)] ? end | kWideText : end);
    }
}

}  // namespace orvane
