#pragma once

#include <QString>

#include <memory>

namespace orvane::script {

class ScriptObject;
class ScriptArray;

// One value of the language. Variables declared as Variant hold any of these;
// typed variables hold their own type (see coerce()). Date-times are days
// since 1899-12-30 with the time of day as the fraction (Delphi's TDateTime).
// A char is a string of length one. Objects and arrays are shared references.
class Value {
public:
    enum class Type : unsigned char { Empty, Null, Integer, Float, Boolean, DateTime, String, Object, Array };

    Value() : i_(0) {}
    Value(qint64 v) : type_(Type::Integer), i_(v) {}
    Value(int v) : type_(Type::Integer), i_(v) {}
    Value(double v) : type_(Type::Float), d_(v) {}
    Value(bool v) : type_(Type::Boolean), i_(v ? 1 : 0) {}
    Value(QString v) : type_(Type::String), s_(std::move(v)) {}
    Value(const char*) = delete;
    Value(std::shared_ptr<ScriptObject> object);
    Value(std::shared_ptr<ScriptArray> array);
    Value(const Value& other) : type_(other.type_), i_(other.i_)
    {
        if (type_ >= Type::String)
            copyFrom(other);
    }
    Value(Value&& other) noexcept : type_(other.type_), i_(other.i_)
    {
        if (type_ >= Type::String)
            moveFrom(std::move(other));
    }
    Value& operator=(const Value& other)
    {
        if (type_ < Type::String && other.type_ < Type::String) {
            type_ = other.type_;
            i_ = other.i_;
            return *this;
        }
        return assign(other);
    }
    Value& operator=(Value&& other) noexcept
    {
        if (type_ < Type::String && other.type_ < Type::String) {
            type_ = other.type_;
            i_ = other.i_;
            return *this;
        }
        return assign(std::move(other));
    }
    ~Value()
    {
        if (type_ >= Type::String)
            destroy();
    }
    static Value null();
    static Value dateTime(double days);

    Type type() const { return type_; }
    bool isEmpty() const { return type_ == Type::Empty; }
    bool isNull() const { return type_ == Type::Null; }
    bool isInteger() const { return type_ == Type::Integer; }
    bool isFloat() const { return type_ == Type::Float; }
    bool isString() const { return type_ == Type::String; }
    bool isBoolean() const { return type_ == Type::Boolean; }
    bool isDateTime() const { return type_ == Type::DateTime; }
    bool isObject() const { return type_ == Type::Object; }
    bool isArray() const { return type_ == Type::Array; }
    bool isNumber() const
    {
        return type_ == Type::Integer || type_ == Type::Float || type_ == Type::DateTime;
    }

    // Raw access; only for the matching type.
    qint64 integer() const { return i_; }
    double number() const { return type_ == Type::Integer ? double(i_) : d_; }
    bool boolean() const { return i_ != 0; }
    const QString& string() const { return s_; }
    QString& string() { return s_; }
    // The object or array held; an empty pointer for any other value.
    const std::shared_ptr<ScriptObject>& object() const;
    ScriptArray* array() const;

    // Conversions as Delphi's variants make them; a value that cannot be
    // converted throws ScriptError (class EVariantTypeCastError or
    // EConvertError).
    qint64 toInteger() const;
    double toFloat() const;
    QString toString() const;
    bool toBoolean() const;
    double toDateTime() const;
    std::shared_ptr<ScriptObject> toObject() const;  // nil for Empty/Null

    QString typeName() const;  // as conversion errors name it
    static QString typeName(Type type);

    // The value converted for a variable of the given type; Empty keeps any.
    Value coerce(Type target) const;
    void convertTo(Type target)
    {
        if (target != type_ && target != Type::Empty)
            *this = coerce(target);
    }

private:
    [[noreturn]] void cannotConvert(Type target) const;
    Value& assign(const Value& other);
    Value& assign(Value&& other) noexcept;
    void copyFrom(const Value& other);
    void moveFrom(Value&& other);
    void destroy();

    // Objects and arrays come after String: type_ >= String means the
    // union holds a constructed QString or shared_ptr.
    Type type_ = Type::Empty;
    union {
        qint64 i_;
        double d_;
        QString s_;
        std::shared_ptr<ScriptObject> object_;
    };
};

}  // namespace orvane::script
