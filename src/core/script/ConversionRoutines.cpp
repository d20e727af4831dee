/*
 * Supplies the built-in routines that turn values into text and back, test for null or unassigned
 * values, and map characters to codes. Scripts reach them through one table, whose rows either do
 * the work in a lambda or pass their arguments to a helper above. The strict text conversions end
 * in a ScriptError of class EConvertError, while the "def" variants fall back to their second
 * argument.
 */
#include "core/script/NumberText.h"
#include "core/script/RuntimeLibrary.h"
#include "core/script/ScriptArray.h"
#include "core/script/ScriptError.h"
#include "core/script/ScriptObject.h"

namespace orvane::script {

namespace {

using Args = std::vector<Value>;
using Ctx = RuntimeContext;

[[noreturn]] void notValid(const QString& text, const char* what)
{
    throw ScriptError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)),
                      QStringLiteral("EConvertError"));
}

// An integer value is returned as it is; everything else, floats included, is converted to text
// and must parse as an integer.
qint64 strToInt(const Value& v)
{
    if (v.isInteger())
        return v.integer();
    const QString text = v.toString();
    if (auto i = parseInteger(text))
        return *i;
    notValid(text, "integer value");
}

double strToFloat(const Value& v)
{
    if (v.isNumber())
        return v.number();
    const QString text = v.toString();
    if (auto d = parseFloat(text))
        return *d;
    notValid(text, "floating point value");
}

// Tries the two words in any case first, then a number, where zero is false and the rest is true.
// Both output styles of the booltostr row can therefore be read back: "True" by the word, "-1" by
// the number.
bool strToBool(const Value& v)
{
    const QString text = v.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (auto d = parseFloat(text))
        return *d != 0;
    notValid(text, "boolean value");
}

// Lets a caller pass one plain value where a list is expected: a non-array becomes a list of one
// element.
std::vector<Value> openArray(const Value& v)
{
    if (ScriptArray* array = v.array())
        return array->items();
    return {v};
}

Value ord(const Value& v)
{
    if (v.isString()) {
        // The size counts UTF-16 units, so a character above U+FFFF, which takes two, is refused
        // here.
        if (v.string().size() != 1)
            throw ScriptError(QStringLiteral("Ord expects one character"), QStringLiteral("EConvertError"));
        return Value(qint64(v.string().at(0).unicode()));
    }
    if (v.isBoolean())
        return Value(qint64(v.boolean() ? 1 : 0));
    return Value(v.toInteger());
}

Value chr(const Value& v)
{
    const qint64 code = v.toInteger();
    // The check is made on the 64-bit value, before the cast to 32 bits could wrap a large number
    // into the valid range.
    if (code < 0 || code > 0x10FFFF)
        throw ScriptError(QStringLiteral("Range check error"), QStringLiteral("ERangeError"));
    const char32_t c = char32_t(code);
    return Value(QString::fromUcs4(&c, 1));
}

// Each row holds the lower-case name, the fewest and the most arguments, a bit mask of arguments
// written back (none here) and the code. Lambdas test a.size() before touching an optional
// argument. The ifthen row receives finished values, so both alternatives are already evaluated
// when it picks one; without a third argument it yields an empty string.
const BuiltinRoutine kRoutines[] = {
    {"inttostr", 1, 1, 0, [](Args& a, Ctx&) { return Value(QString::number(a[0].toInteger())); }},
    {"inttohex", 1, 2, 0,
     [](Args& a, Ctx&) {
         // The unsigned cast gives negative numbers their two's complement form, so -1 becomes
         // sixteen F digits.
         const QString hex = QString::number(quint64(a[0].toInteger()), 16).toUpper();
         const int digits = a.size() > 1 ? int(a[1].toInteger()) : 0;
         // The digit count is a minimum and never cuts: 255 gives 00FF for 4 digits and FF for 1.
         return Value(hex.rightJustified(digits, QLatin1Char('0')));
     }},
    {"strtoint", 1, 1, 0, [](Args& a, Ctx&) { return Value(strToInt(a[0])); }},
    {"strtoint64", 1, 1, 0, [](Args& a, Ctx&) { return Value(strToInt(a[0])); }},
    {"strtointdef", 2, 2, 0,
     [](Args& a, Ctx&) {
         // The fallback is converted only if the first argument fails to parse, so an unusable
         // fallback does no harm while the text is valid.
         auto i = a[0].isInteger() ? std::optional<qint64>(a[0].integer()) : parseInteger(a[0].toString());
         return Value(i ? *i : a[1].toInteger());
     }},
    {"strtoint64def", 2, 2, 0,
     [](Args& a, Ctx&) {
         auto i = a[0].isInteger() ? std::optional<qint64>(a[0].integer()) : parseInteger(a[0].toString());
         return Value(i ? *i : a[1].toInteger());
     }},
    {"floattostr", 1, 1, 0, [](Args& a, Ctx&) { return Value(floatToStr(a[0].toFloat())); }},
    {"currtostr", 1, 1, 0, [](Args& a, Ctx&) { return Value(floatToStr(a[0].toFloat())); }},
    {"strtofloat", 1, 1, 0, [](Args& a, Ctx&) { return Value(strToFloat(a[0])); }},
    {"strtocurr", 1, 1, 0, [](Args& a, Ctx&) { return Value(strToFloat(a[0])); }},
    {"strtofloatdef", 2, 2, 0,
     [](Args& a, Ctx&) {
         auto d = a[0].isNumber() ? std::optional<double>(a[0].number()) : parseFloat(a[0].toString());
         return Value(d ? *d : a[1].toFloat());
     }},
    {"formatfloat", 2, 2, 0,
     [](Args& a, Ctx&) { return Value(formatFloat(a[0].toString(), a[1].toFloat())); }},
    {"format", 2, 2, 0, [](Args& a, Ctx&) { return Value(formatArgs(a[0].toString(), openArray(a[1]))); }},
    {"booltostr", 1, 2, 0,
     [](Args& a, Ctx&) {
         const bool b = a[0].toBoolean();
         if (a.size() > 1 && a[1].toBoolean())
             return Value(b ? QStringLiteral("True") : QStringLiteral("False"));
         return Value(b ? QStringLiteral("-1") : QStringLiteral("0"));
     }},
    {"strtobool", 1, 1, 0, [](Args& a, Ctx&) { return Value(strToBool(a[0])); }},
    {"vartostr", 1, 1, 0, [](Args& a, Ctx&) { return Value(a[0].isNull() ? QString() : a[0].toString()); }},
    {"vartostrdef", 2, 2, 0,
     [](Args& a, Ctx&) { return Value(a[0].isNull() ? a[1].toString() : a[0].toString()); }},
    {"varisnull", 1, 1, 0, [](Args& a, Ctx&) { return Value(a[0].isNull()); }},
    {"varisempty", 1, 1, 0, [](Args& a, Ctx&) { return Value(a[0].isEmpty()); }},
    {"null", 0, 0, 0, [](Args&, Ctx&) { return Value::null(); }},
    {"unassigned", 0, 0, 0, [](Args&, Ctx&) { return Value(); }},
    {"assigned", 1, 1, 0,
     [](Args& a, Ctx&) {
         // Only null, unassigned and an object value holding a null pointer count as not assigned;
         // zero or an empty string does count as assigned.
         return Value(!a[0].isNull() && !a[0].isEmpty() && !(a[0].isObject() && !a[0].object()));
     }},
    {"ord", 1, 1, 0, [](Args& a, Ctx&) { return ord(a[0]); }},
    {"chr", 1, 1, 0, [](Args& a, Ctx&) { return chr(a[0]); }},
    {"ifthen", 2, 3, 0,
     [](Args& a, Ctx&) { return a[0].toBoolean() ? a[1] : (a.size() > 2 ? a[2] : Value(QString())); }},
};

}  // namespace

std::span<const BuiltinRoutine> conversionRoutines()
{
    return kRoutines;
}

}  // namespace orvane::script
