#pragma once

#include <QString>

#include <cstdint>

namespace orvane {

// The one list of field types shared by RecordSet, both packet forms and the
// wire of orvane-dw. Numbers are stored in packets: never renumber.
enum class FieldType : std::uint8_t {
    Int8 = 1,
    Int16 = 2,
    Int32 = 3,
    Int64 = 4,
    UInt8 = 5,
    UInt16 = 6,
    UInt32 = 7,
    UInt64 = 8,
    Double = 9,
    Decimal = 10,   // exact decimal, kept as its digits ("-12.50")
    String = 11,    // char/varchar; FieldDef::size is the width in characters
    Text = 12,      // long text (text/mediumtext/longtext)
    Date = 13,      // zero and partial-zero dates ('0000-00-00') are kept
    Time = 14,      // MySQL TIME, may exceed 24 h and be negative
    DateTime = 15,  // datetime/timestamp, zero dates kept
    Boolean = 16,
    Binary = 17,  // blob/binary/varbinary
};

bool isIntegerType(FieldType type);
bool isTextType(FieldType type);      // String, Text
bool isTemporalType(FieldType type);  // Date, Time, DateTime
QString fieldTypeName(FieldType type);

// A field definition as a query's metadata gives it.
struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;      // characters for String, digits for Decimal, else 0
    int scale = 0;     // decimals for Decimal
    bool key = false;  // part of the origin table's primary key
    bool nullable = true;
    bool autoIncrement = false;
    QString originTable;   // table the column comes from, empty for expressions
    QString originColumn;  // column name in that table

    bool operator==(const FieldDef&) const = default;
};

}  // namespace orvane
