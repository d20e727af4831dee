/*
 * Applies the script language's operators to dynamically typed values. binary picks a helper by
 * token, and the helpers deal with Null and unsuitable types before they convert the operands and
 * compute. compare holds the ordering rules; equals builds on it but decides Null, objects and
 * arrays itself. No state is kept between calls, and faults leave as ScriptError.
 */
#include "core/script/Operators.h"

#include "core/script/ScriptError.h"
#include "core/script/ScriptObject.h"

#include <cmath>

namespace orvane::script {

namespace {

using Type = Value::Type;

[[noreturn]] void invalid(TokenKind op, const Value& left, const Value& right)
{
    throw ScriptError(QStringLiteral("Invalid operation %1 on %2 and %3")
                          .arg(tokenKindName(op), left.typeName(), right.typeName()),
                      QStringLiteral("EVariantError"));
}

// Decides whether a calculation stays in integers. A string counts by its look alone: "12" passes,
// while "1.5" and "2E3" have a point or an exponent and go the floating way.
bool isWhole(const Value& v)
{
    return v.type() == Type::Integer || v.type() == Type::Boolean || v.type() == Type::Empty ||
           (v.type() == Type::String && v.toString().trimmed().size() > 0 &&
            !v.string().contains(QLatin1Char('.')) &&
            !v.string().contains(QLatin1Char('e'), Qt::CaseInsensitive));
}

bool isScalar(const Value& v)
{
    return v.type() != Type::Object && v.type() != Type::Array && v.type() != Type::Null;
}

Value arithmetic(TokenKind op, const Value& a, const Value& b)
{
    // Null must be handled before the scalar test, which refuses it and would turn the result into
    // an error.
    if (a.isNull() || b.isNull())
        return Value::null();
    if (!isScalar(a) || !isScalar(b))
        invalid(op, a, b);
    // Division is taken out before the integer path, so 6 / 3 gives a floating 2.
    if (op == TokenKind::Slash) {
        const double divisor = b.toFloat();
        if (divisor == 0)
            throw ScriptError(QStringLiteral("Floating point division by zero"),
                              QStringLiteral("EZeroDivide"));
        return Value(a.toFloat() / divisor);
    }
    const bool dated = a.isDateTime() || b.isDateTime();
    if (isWhole(a) && isWhole(b) && !dated) {
        // Unsigned arithmetic wraps where signed overflow would be undefined: the largest integer
        // plus 1 becomes the smallest.
        const quint64 x = quint64(a.toInteger());
        const quint64 y = quint64(b.toInteger());
        switch (op) {
            case TokenKind::Plus:
                return Value(qint64(x + y));
            case TokenKind::Minus:
                return Value(qint64(x - y));
            default:
                return Value(qint64(x * y));
        }
    }
    const double x = a.toFloat();
    const double y = b.toFloat();
    double r = op == TokenKind::Plus ? x + y : op == TokenKind::Minus ? x - y : x * y;
    // A date-time shifted by a number stays a date-time, but the difference of two is a plain
    // floating number, and so is a product.
    if (dated && op != TokenKind::Star && !(op == TokenKind::Minus && a.isDateTime() && b.isDateTime()))
        return Value::dateTime(r);
    return Value(r);
}

Value integral(TokenKind op, const Value& a, const Value& b)
{
    if (a.isNull() || b.isNull())
        return Value::null();
    if (a.isFloat() || b.isFloat() || a.isDateTime() || b.isDateTime() || !isScalar(a) || !isScalar(b))
        invalid(op, a, b);
    const qint64 x = a.toInteger();
    const qint64 y = b.toInteger();
    switch (op) {
        case TokenKind::Div:
        case TokenKind::Mod:
            if (y == 0)
                throw ScriptError(QStringLiteral("Division by zero"), QStringLiteral("EDivByZero"));
            // Dividing the smallest integer by -1 overflows and can trap, so the quotient is
            // formed by unsigned negation, which wraps, and the remainder is 0.
            if (y == -1)
                return op == TokenKind::Div ? Value(qint64(0 - quint64(x))) : Value(qint64(0));
            // C++ truncates toward zero and the remainder takes the sign of the dividend: -7 div 2
            // is -3 and -7 mod 2 is -1.
            return op == TokenKind::Div ? Value(x / y) : Value(x % y);
        case TokenKind::Shl:
            // C++ leaves a shift by 64 or more undefined; such counts give 0 here.
            return Value(y >= 64 ? qint64(0) : qint64(quint64(x) << y));
        case TokenKind::Shr:
            // The unsigned cast feeds in zeros from the left instead of copies of the sign, so -1
            // shr 1 gives the largest integer.
            return Value(y >= 64 ? qint64(0) : qint64(quint64(x) >> y));
        default:
            invalid(op, a, b);
    }
}

// Both operands arrive already evaluated, so nothing is short-circuited here. A boolean paired
// with an integer is converted and handled bitwise.
Value logical(TokenKind op, const Value& a, const Value& b)
{
    if (a.isBoolean() && b.isBoolean()) {
        switch (op) {
            case TokenKind::And:
                return Value(a.boolean() && b.boolean());
            case TokenKind::Or:
                return Value(a.boolean() || b.boolean());
            default:
                return Value(a.boolean() != b.boolean());
        }
    }
    if (a.isNull() || b.isNull())
        return Value::null();
    if (a.isFloat() || b.isFloat() || !isScalar(a) || !isScalar(b))
        invalid(op, a, b);
    const qint64 x = a.toInteger();
    const qint64 y = b.toInteger();
    switch (op) {
        case TokenKind::And:
            return Value(x & y);
        case TokenKind::Or:
            return Value(x | y);
        default:
            return Value(x ^ y);
    }
}

template <class T>
int order(T x, T y)
{
    return x < y ? -1 : (y < x ? 1 : 0);
}

}  // namespace

namespace Operators {

// The order of the tests decides how mixed types meet. Two strings compare as text, so "10" is
// less than "9", but "10" against the integer 9 reaches the whole-number case and is greater.
std::optional<int> compare(const Value& a, const Value& b)
{
    if (a.isNull() || b.isNull() || !isScalar(a) || !isScalar(b))
        return std::nullopt;
    if (a.isString() && b.isString())
        return order(QStringView(a.string()).compare(b.string()), 0);
    if ((a.isString() || a.isEmpty()) && (b.isString() || b.isEmpty()))
        return order(QStringView(a.toString()).compare(b.toString()), 0);
    if (a.isBoolean() && b.isBoolean())
        return order(int(a.boolean()), int(b.boolean()));
    // Integers do not go through double, which cannot tell all neighbours above 2^53 apart.
    if (a.isInteger() && b.isInteger())
        return order(a.integer(), b.integer());
    if ((a.isString() && b.isBoolean()) || (a.isBoolean() && b.isString()))
        return order(int(a.toBoolean()), int(b.toBoolean()));
    if (isWhole(a) && isWhole(b) && !a.isDateTime() && !b.isDateTime())
        return order(a.toInteger(), b.toInteger());
    return order(a.toFloat(), b.toFloat());
}

bool equals(const Value& a, const Value& b)
{
    const bool aRef = a.isObject() || a.isArray() || a.isNull();
    const bool bRef = b.isObject() || b.isArray() || b.isNull();
    // If only one side is Null, an object or an array, the answer is False rather than an error.
    if (aRef || bRef)
        return aRef && bRef && a.type() == b.type() && a.object() == b.object();
    const auto c = compare(a, b);
    return c && *c == 0;
}

Value binary(TokenKind op, const Value& a, const Value& b)
{
    switch (op) {
        case TokenKind::Plus:
            // Plus joins text only when no number is involved: "1" + "2" is "12", while "1" + 2
            // goes on to arithmetic and gives 3.
            if ((a.isString() || a.isEmpty()) && (b.isString() || b.isEmpty()) &&
                !(a.isEmpty() && b.isEmpty()))
                return Value(a.toString() + b.toString());
            return arithmetic(op, a, b);
        case TokenKind::Minus:
        case TokenKind::Star:
        case TokenKind::Slash:
            return arithmetic(op, a, b);
        case TokenKind::Div:
        case TokenKind::Mod:
        case TokenKind::Shl:
        case TokenKind::Shr:
            return integral(op, a, b);
        case TokenKind::And:
        case TokenKind::Or:
        case TokenKind::Xor:
            return logical(op, a, b);
        case TokenKind::Equal:
            return Value(equals(a, b));
        case TokenKind::NotEqual:
            return Value(!equals(a, b));
        case TokenKind::Less:
        case TokenKind::Greater:
        case TokenKind::LessEqual:
        case TokenKind::GreaterEqual: {
            const auto c = compare(a, b);
            // Without an order all four of these tests are False, even when both sides are Null.
            if (!c)
                return Value(false);
            switch (op) {
                case TokenKind::Less:
                    return Value(*c < 0);
                case TokenKind::Greater:
                    return Value(*c > 0);
                case TokenKind::LessEqual:
                    return Value(*c <= 0);
                default:
                    return Value(*c >= 0);
            }
        }
        default:
            invalid(op, a, b);
    }
}

Value unary(TokenKind op, const Value& v)
{
    if (v.isNull())
        return v;
    if (op == TokenKind::Not) {
        if (v.isBoolean())
            return Value(!v.boolean());
        if (v.isInteger())
            return Value(~v.integer());
        invalid(op, v, v);
    }
    // Negating through unsigned lets the smallest integer wrap to itself instead of overflowing.
    if (v.isInteger())
        return Value(qint64(0 - quint64(v.integer())));
    if (v.isDateTime())
        return Value::dateTime(-v.number());
    // Booleans must be refused before isWhole, which would accept them. Of the strings, "5" then
    // gives the integer -5 and "1.5" the floating -1.5.
    if (!isScalar(v) || v.isBoolean())
        invalid(op, v, v);
    if (isWhole(v))
        return Value(qint64(0 - quint64(v.toInteger())));
    return Value(-v.toFloat());
}

}  // namespace Operators

}  // namespace orvane::script
