#pragma once

#include "core/data/CellValue.h"
#include "core/data/FieldType.h"

#include <QVariant>

#include <cstdint>
#include <cstring>
#include <vector>

namespace orvane {

// The packed form of one row, shared by every row of a record set:
//
//   [null bitmap: one bit per field, set = null]
//   [fixed slots, in field order, unaligned, little-endian]
//       Int8/UInt8/Boolean 1, Int16/UInt16 2, Int32/UInt32 4,
//       Int64/UInt64/Double 8, Time 8 (signed microseconds),
//       Date 4 (year << 16 | month << 8 | day),
//       DateTime 8 (year 14 bits, month 4, day 5, hour 5, minute 6,
//                   second 6, microsecond 20),
//       String/Text/Decimal/Binary 4: end offset of the value in the
//                   variable area; bit 31 set marks a UTF-16 text
//   [variable area: String/Text as Windows-874 bytes (one byte a character,
//    Thai included: the database's own bytes) or, when a character has no
//    byte there, as UTF-16; Decimal as ASCII digits, Binary as its bytes;
//    one after the other in field order]
//
// A null variable-length value takes no bytes. Date parts are kept as they
// are, so zero and partial-zero dates survive.
class RowLayout {
public:
    RowLayout() = default;
    explicit RowLayout(const std::vector<FieldDef>& fields);

    int fieldCount() const { return int(types_.size()); }
    FieldType type(int field) const { return types_[std::size_t(field)]; }
    std::size_t fixedSize() const { return fixedSize_; }
    std::size_t rowSize(const char* row) const;
    // The size of a row that comes from outside (a wire body), starting at
    // `row` with `available` bytes there: every offset inside the row and in
    // order, UTF-16 text of whole characters, dates of valid parts, decimals
    // of digits. Throws RecordSetError saying what is wrong.
    std::size_t checkedRowSize(const char* row, std::size_t available) const;
    bool isVariable(int field) const { return prevVar_[std::size_t(field)] != kFixed; }

    bool isNull(const char* row, int field) const
    {
        return (std::uint8_t(row[field >> 3]) >> (field & 7)) & 1;
    }
    QVariant value(const char* row, int field) const;
    CellValue cell(const char* row, int field) const;
    // The bytes of a variable-length value; `wide` tells UTF-16 text.
    const char* varData(const char* row, int field, std::size_t& size, bool& wide) const;

    std::uint32_t slot(int field) const { return slot_[std::size_t(field)]; }

private:
    static constexpr int kFixed = -2;
    static constexpr int kFirstVar = -1;

    std::vector<FieldType> types_;
    std::vector<std::uint32_t> slot_;
    std::vector<int> prevVar_;  // kFixed, kFirstVar or the previous variable field
    std::size_t fixedSize_ = 0;
    int lastVar_ = -1;
};

// Assembles one packed row. Every field starts null; set what is known and
// write the row to storage of size().
class RowBuilder {
public:
    explicit RowBuilder(const RowLayout& layout);

    void clear();
    void setNull(int field);
    void setCell(int field, const CellValue& cell);
    void setSigned(int field, qint64 value);
    void setUnsigned(int field, quint64 value);
    void setDouble(int field, double value);
    void setDate(int field, const DateTimeParts& parts);
    void setDateTime(int field, const DateTimeParts& parts);
    void setTime(int field, qint64 microseconds);
    void setVariable(int field, const void* data, std::size_t size);
    // A String/Text value: narrow when every character has a Windows-874 byte.
    void setText(int field, QStringView text);
    // A String/Text value given as Windows-874 bytes (as the database sends it).
    void setWindows874(int field, const char* data, std::size_t size);
    // Room for a variable value written in place (for decoders).
    char* reserveVariable(int field, std::size_t size);

    std::size_t size() const;
    void writeTo(char* target) const;

private:
    void markSet(int field) { fixed_[std::size_t(field >> 3)] &= char(~(1 << (field & 7))); }

    const RowLayout& layout_;
    std::vector<char> fixed_;
    std::vector<char> var_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pieces_;  // per field: offset, size in var_
    std::vector<bool> wide_;                                       // per field: UTF-16 text
};

}  // namespace orvane
