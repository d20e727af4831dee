#pragma once

#include "core/data/FieldType.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <string_view>
#include <vector>

namespace orvane {

// Date and time as separate parts, the way the server writes them: zero parts
// ('0000-00-00', '2024-00-00') are legal values and are kept.
struct DateTimeParts {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int microsecond = 0;

    bool operator==(const DateTimeParts&) const = default;
};

// One value of a field in the form the row storage and both packet forms keep
// it, between the QVariant interface and the bytes.
struct CellValue {
    bool null = true;
    qint64 integer = 0;  // signed integers, Boolean (0/1), Time (microseconds)
    quint64 unsignedInteger = 0;
    double real = 0;
    DateTimeParts dateTime;  // Date, DateTime
    QString text;            // String, Text; Decimal digits
    QByteArray bytes;        // Binary
};

// Converts a value of the interface (see RecordSet.h) to the field's type.
// Throws RecordSetError naming the field when it cannot be converted.
CellValue toCell(const FieldDef& field, const QVariant& value);
// The interface form of a stored value.
QVariant fromCell(FieldType type, const CellValue& cell);
// The interface form of a row's stored values, field by field.
std::vector<QVariant> fromCells(const std::vector<FieldDef>& fields, const std::vector<CellValue>& cells);

// Text forms shared by the row storage, the loaders and the XML packet.
// Dates "YYYY-MM-DD" (withTime: optionally followed by " hh:mm:ss[.f]" or "T...").
bool parseDate(std::string_view text, DateTimeParts& out, bool withTime);
// "[-]h+:mm[:ss[.f]]" in microseconds.
bool parseTime(std::string_view text, qint64& microseconds);
// "[-+]digits[.digits]".
bool isDecimalText(std::string_view text);
bool integerInRange(FieldType type, qint64 value);
bool unsignedInRange(FieldType type, quint64 value);
bool validDateParts(const DateTimeParts& parts, bool withTime);

QString dateText(const DateTimeParts& parts);
QString dateTimeText(const DateTimeParts& parts);
QString timeText(qint64 microseconds);

}  // namespace orvane
