/*
 * Holds one script value of changing type and converts it on request. Plain types live as bits in
 * i_ or d_, while strings and objects are built by hand in the same storage, so type_ must tell at
 * each moment which member is alive. The assign() methods keep that rule by destroying the old
 * member, taking over the type and then building the new one. The to...() methods read the value
 * as another type or throw through cannotConvert(), and coerce() picks among them by target type.
 */
#include "core/script/Value.h"

#include "core/script/DateTimeText.h"
#include "core/script/NumberText.h"
#include "core/script/ScriptArray.h"
#include "core/script/ScriptError.h"

#include <cmath>

namespace orvane::script {

Value::Value(std::shared_ptr<ScriptObject> object) : i_(0)
{
    // A null pointer becomes the Null type, so a value of type Object built here has a real object
    // behind it.
    if (object) {
        type_ = Type::Object;
        new (&object_) std::shared_ptr<ScriptObject>(std::move(object));
    } else {
        type_ = Type::Null;
    }
}

Value::Value(std::shared_ptr<ScriptArray> array) : type_(Type::Array), object_(std::move(array)) {}

// Call it only when type_ is already set to a String, Object or Array and no member is alive here,
// as it builds the new member in raw storage.
void Value::copyFrom(const Value& other)
{
    if (other.type_ == Type::String)
        new (&s_) QString(other.s_);
    else
        new (&object_) std::shared_ptr<ScriptObject>(other.object_);
}

// The source keeps its type and a moved-from member, which still has to be destroyed in its turn.
void Value::moveFrom(Value&& other)
{
    if (other.type_ == Type::String)
        new (&s_) QString(std::move(other.s_));
    else
        new (&object_) std::shared_ptr<ScriptObject>(std::move(other.object_));
}

// Valid only for String and the types after it; with a plain type it would run a destructor on the
// bits of a number.
void Value::destroy()
{
    if (type_ == Type::String)
        s_.~QString();
    else
        object_.~shared_ptr();
}

Value& Value::assign(const Value& other)
{
    if (this == &other)
        return *this;
    // Both sides hold a live QString, so plain assignment does and nothing is destroyed or
    // rebuilt.
    if (type_ == Type::String && other.type_ == Type::String) {
        s_ = other.s_;
        return *this;
    }
    if (type_ >= Type::String)
        destroy();
    type_ = other.type_;
    // Carries the bits of any plain type, a double included, because the members share storage.
    // For the other types the member built next replaces them.
    i_ = other.i_;
    if (type_ >= Type::String)
        copyFrom(other);
    return *this;
}

Value& Value::assign(Value&& other) noexcept
{
    if (this == &other)
        return *this;
    if (type_ >= Type::String)
        destroy();
    type_ = other.type_;
    i_ = other.i_;
    if (type_ >= Type::String)
        moveFrom(std::move(other));
    return *this;
}

const std::shared_ptr<ScriptObject>& Value::object() const
{
    // The method returns a reference, so the types without an object need a lasting empty pointer
    // to refer to.
    static const std::shared_ptr<ScriptObject> none;
    return type_ == Type::Object || type_ == Type::Array ? object_ : none;
}

Value Value::null()
{
    Value v;
    v.type_ = Type::Null;
    return v;
}

Value Value::dateTime(double days)
{
    // Built as a Float and then relabelled, since both types keep their number in d_.
    Value v(days);
    v.type_ = Type::DateTime;
    return v;
}

ScriptArray* Value::array() const
{
    return type_ == Type::Array ? static_cast<ScriptArray*>(object_.get()) : nullptr;
}

QString Value::typeName(Type type)
{
    switch (type) {
        case Type::Empty:
            return QStringLiteral("Empty");
        case Type::Null:
            return QStringLiteral("Null");
        case Type::Integer:
            return QStringLiteral("Int64");
        case Type::Float:
            return QStringLiteral("Double");
        case Type::String:
            return QStringLiteral("String");
        case Type::Boolean:
            return QStringLiteral("Boolean");
        case Type::DateTime:
            return QStringLiteral("Date");
        case Type::Object:
            return QStringLiteral("Object");
        case Type::Array:
            return QStringLiteral("Array");
    }
    return {};
}

QString Value::typeName() const
{
    return typeName(type_);
}

// Always throws, which is why the conversions below have no return after calling it.
void Value::cannotConvert(Type target) const
{
    throw ScriptError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                          .arg(typeName(), typeName(target)),
                      QStringLiteral("EVariantTypeCastError"));
}

qint64 Value::toInteger() const
{
    switch (type_) {
        case Type::Empty:
            return 0;
        case Type::Integer:
            return i_;
        case Type::Float:
        case Type::DateTime:
            return bankersRound(d_);
        case Type::Boolean:
            // True is -1 as a number, not 1, and toFloat() does the same.
            return boolean() ? -1 : 0;
        case Type::String: {
            // Whole numbers are tried first, because going through double would lose digits:
            // 9007199254740993 would end in 2.
            if (auto i = parseInteger(s_))
                return *i;
            if (auto d = parseFloat(s_))
                return bankersRound(*d);
            cannotConvert(Type::Integer);
        }
        default:
            cannotConvert(Type::Integer);
    }
}

double Value::toFloat() const
{
    switch (type_) {
        case Type::Empty:
            return 0;
        case Type::Integer:
            return double(i_);
        case Type::Float:
        case Type::DateTime:
            return d_;
        case Type::Boolean:
            return boolean() ? -1 : 0;
        case Type::String:
            if (auto d = parseFloat(s_))
                return *d;
            cannotConvert(Type::Float);
        default:
            cannotConvert(Type::Float);
    }
}

QString Value::toString() const
{
    switch (type_) {
        case Type::Empty:
            return {};
        case Type::Integer:
            return QString::number(i_);
        case Type::Float:
            return floatToStr(d_);
        case Type::String:
            return s_;
        case Type::Boolean:
            return boolean() ? QStringLiteral("True") : QStringLiteral("False");
        case Type::DateTime:
            return dateTimeToStr(d_);
        default:
            // Null, Object and Array have no text form and throw, while Empty gives an empty
            // string.
            cannotConvert(Type::String);
    }
}

bool Value::toBoolean() const
{
    switch (type_) {
        case Type::Empty:
            return false;
        case Type::Boolean:
            return boolean();
        case Type::Integer:
            return i_ != 0;
        case Type::Float:
        case Type::DateTime:
            return d_ != 0;
        case Type::String: {
            if (s_.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return true;
            if (s_.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return false;
            // Other text counts as a number, so "0" is false and "2" is true; text that is no
            // number throws.
            if (auto d = parseFloat(s_))
                return *d != 0;
            cannotConvert(Type::Boolean);
        }
        default:
            cannotConvert(Type::Boolean);
    }
}

double Value::toDateTime() const
{
    switch (type_) {
        case Type::String:
            if (auto d = parseDateTime(s_))
                return *d;
            cannotConvert(Type::DateTime);
        // Stopped here because toFloat() would accept a Boolean and make True the day -1.
        case Type::Boolean:
        case Type::Null:
        case Type::Object:
        case Type::Array:
            cannotConvert(Type::DateTime);
        default:
            // Empty, Integer and Float are taken as a number of days.
            return toFloat();
    }
}

std::shared_ptr<ScriptObject> Value::toObject() const
{
    if (type_ == Type::Object || type_ == Type::Array)
        return object_;
    // Both stand for "no object" and give a null pointer, while numbers and strings throw.
    if (type_ == Type::Empty || type_ == Type::Null)
        return nullptr;
    cannotConvert(Type::Object);
}

Value Value::coerce(Type target) const
{
    // Empty as a target means "no fixed type", so the value passes unchanged; arrays with untyped
    // elements rely on this.
    if (target == type_ || target == Type::Empty)
        return *this;
    switch (target) {
        case Type::Integer:
            return Value(toInteger());
        case Type::Float:
            return Value(toFloat());
        case Type::String:
            return Value(toString());
        case Type::Boolean:
            return Value(toBoolean());
        case Type::DateTime:
            return dateTime(toDateTime());
        case Type::Object:
            // An array counts as an object already and keeps its Array type, so that array() still
            // works on the result.
            if (type_ == Type::Array)
                return *this;
            // An Empty value gives a null pointer here, which the constructor turns into Null.
            return Value(toObject());
        default:
            // Null and Array can't be made from another type; a value that already has the target
            // type returned at the top.
            cannotConvert(target);
    }
}

}  // namespace orvane::script
