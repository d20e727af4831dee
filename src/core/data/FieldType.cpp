/*
 * Groups the field types by how they are handled and gives each its name, working on the
 * enumeration alone and keeping no state.
 */
#include "core/data/FieldType.h"

namespace orvane {

bool isIntegerType(FieldType type)
{
    // Relies on the integer types being numbered without a gap, from Int8 = 1 to UInt64 = 8,
    // signed and unsigned alike. Boolean is 16 and therefore does not count as an integer.
    return type >= FieldType::Int8 && type <= FieldType::UInt64;
}

bool isTextType(FieldType type)
{
    return type == FieldType::String || type == FieldType::Text;
}

bool isTemporalType(FieldType type)
{
    return type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime;
}

QString fieldTypeName(FieldType type)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points at a
    // new type left without a name.
    switch (type) {
        case FieldType::Int8:
            return QStringLiteral("Int8");
        case FieldType::Int16:
            return QStringLiteral("Int16");
        case FieldType::Int32:
            return QStringLiteral("Int32");
        case FieldType::Int64:
            return QStringLiteral("Int64");
        case FieldType::UInt8:
            return QStringLiteral("UInt8");
        case FieldType::UInt16:
            return QStringLiteral("UInt16");
        case FieldType::UInt32:
            return QStringLiteral("UInt32");
        case FieldType::UInt64:
            return QStringLiteral("UInt64");
        case FieldType::Double:
            return QStringLiteral("Double");
        case FieldType::Decimal:
            return QStringLiteral("Decimal");
        case FieldType::String:
            return QStringLiteral("String");
        case FieldType::Text:
            return QStringLiteral("Text");
        case FieldType::Date:
            return QStringLiteral("Date");
        case FieldType::Time:
            return QStringLiteral("Time");
        case FieldType::DateTime:
            return QStringLiteral("DateTime");
        case FieldType::Boolean:
            return QStringLiteral("Boolean");
        case FieldType::Binary:
            return QStringLiteral("Binary");
    }
    // Reached only for a number outside the enumeration, such as one cast from an integer.
    return QStringLiteral("Unknown");
}

}  // namespace orvane
