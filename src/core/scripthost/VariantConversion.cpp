/*
 * Converts between record set values and script values, in two switches that are not exact
 * mirrors. Reading depends only on the variant's own type, while writing also looks at the type of
 * the target field. An integer stored in a text field therefore comes back as a string.
 */
#include "core/scripthost/VariantConversion.h"

#include "core/script/DateTimeText.h"
#include "core/script/ScriptError.h"

#include <QDate>
#include <QDateTime>

namespace orvane::script {

Value fromVariant(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return Value::null();
    switch (value.typeId()) {
        case QMetaType::Bool:
            return Value(value.toBool());
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            return Value(value.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return Value(value.toDouble());
        case QMetaType::QDate:
            return Value::dateTime(fromQDate(value.toDate()));
        case QMetaType::QDateTime:
            return Value::dateTime(fromQDateTime(value.toDateTime()));
        case QMetaType::QByteArray:
            // One character per byte, as packets travel, so binary data is not decoded as UTF-8.
            return Value(QString::fromLatin1(value.toByteArray()));
        default:
            // Text lands here, zero dates included, and so does any other type without a case,
            // such as QTime, in its string form.
            return Value(value.toString());
    }
}

QVariant toVariant(const Value& value, FieldType type)
{
    switch (value.type()) {
        case Value::Type::Empty:
        case Value::Type::Null:
            return {};
        case Value::Type::Integer:
            // A text field gets 12 as "12"; other fields get the number itself and no further
            // conversion to their type.
            return isTextType(type) ? QVariant(value.toString()) : QVariant(value.integer());
        case Value::Type::Float:
            return isTextType(type) ? QVariant(value.toString()) : QVariant(value.number());
        case Value::Type::Boolean:
            return value.boolean();
        case Value::Type::String:
            return value.string();
        case Value::Type::DateTime: {
            const QDateTime dt = toQDateTime(value.number());
            // The field decides how much of the moment is kept: for 14:05:00 on some day, a Date
            // field drops the time, a Time field gets the text "14:05:00" without the day, and a
            // Double field gets the raw number.
            switch (type) {
                case FieldType::Date:
                    return dt.date();
                case FieldType::DateTime:
                    return dt;
                case FieldType::Time:
                    return dt.time().toString(QStringLiteral("hh:mm:ss"));
                case FieldType::Double:
                    return value.number();
                default:
                    return value.toString();
            }
        }
        default:
            throw ScriptError(QStringLiteral("A %1 cannot be stored in a field").arg(value.typeName()));
    }
}

}  // namespace orvane::script
