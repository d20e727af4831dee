/*
 * Turns the member names a program uses into reads and writes of one field of a borrowed record
 * set. get answers the readable properties and passes other names to call with no arguments; set
 * converts the value first and stores it through setValue. No row is remembered, so an object kept
 * in a variable follows the set as its current row changes. Names are compared exactly, in lower
 * case, and get, set and call run inside asHostCall, so database and record-set faults surface as
 * HostError.
 */
#include "core/scripthost/FieldObject.h"

#include "core/data/RecordSet.h"
#include "core/script/DateTimeText.h"
#include "core/scripthost/HostError.h"
#include "core/scripthost/VariantConversion.h"

namespace orvane::script {

double FieldObject::asDateTime() const
{
    const Value v = fromVariant(set_.value(field_));
    if (v.isDateTime())
        return v.number();
    if (v.isNull() || v.string().startsWith(QLatin1String("0000-00-00")))
        return 0;
    return v.toDateTime();
}

Value FieldObject::get(const QString& name)
{
    return asHostCall([&]() -> Value {
        if (name == QLatin1String("asstring") || name == QLatin1String("text") ||
            name == QLatin1String("displaytext"))
            return Value(set_.asString(field_));
        if (name == QLatin1String("asinteger") || name == QLatin1String("aslargeint"))
            return Value(set_.asInteger(field_));
        if (name == QLatin1String("asfloat") || name == QLatin1String("ascurrency"))
            return Value(set_.asFloat(field_));
        if (name == QLatin1String("asdatetime"))
            return Value::dateTime(asDateTime());
        // Null reads as False; the check comes first so that toBoolean is not asked to convert it.
        if (name == QLatin1String("asboolean"))
            return Value(!set_.isNull(field_) && fromVariant(set_.value(field_)).toBoolean());
        if (name == QLatin1String("value") || name == QLatin1String("asvariant"))
            return fromVariant(set_.value(field_));
        if (name == QLatin1String("isnull"))
            return Value(set_.isNull(field_));
        if (name == QLatin1String("fieldname"))
            return Value(set_.field(field_).name);
        // Lets a program write Clear without parentheses; call rejects the names it does not know.
        std::vector<Value> none;
        return call(name, none);
    });
}

void FieldObject::set(const QString& name, const Value& value)
{
    asHostCall([&] {
        // The field's type steers toVariant for AsDateTime and Value; the other properties store
        // the type their name asks for.
        const FieldType type = set_.field(field_).type;
        if (name == QLatin1String("asstring") || name == QLatin1String("text"))
            set_.setValue(field_, value.toString());
        else if (name == QLatin1String("asinteger") || name == QLatin1String("aslargeint"))
            set_.setValue(field_, value.toInteger());
        else if (name == QLatin1String("asfloat") || name == QLatin1String("ascurrency"))
            set_.setValue(field_, value.toFloat());
        else if (name == QLatin1String("asdatetime"))
            set_.setValue(field_, toVariant(Value::dateTime(value.toDateTime()), type));
        else if (name == QLatin1String("asboolean"))
            set_.setValue(field_, value.toBoolean());
        else if (name == QLatin1String("value") || name == QLatin1String("asvariant"))
            set_.setValue(field_, toVariant(value, type));
        else
            unknownMember(name);
    });
}

Value FieldObject::call(const QString& name, std::vector<Value>& args)
{
    return asHostCall([&]() -> Value {
        if (name == QLatin1String("clear") && args.empty()) {
            set_.setValue(field_, QVariant());
            return {};
        }
        unknownMember(name);
    });
}

}  // namespace orvane::script
