/*
 * Holds the numeric routines as a table of lambdas over an argument vector. Several keep integers
 * as integers and turn to floating point only for other values, so large whole numbers do not lose
 * digits. The helpers above the table carry the rules that rows share: the NaN check, stepping by
 * an amount and rounding to a power of ten. Arguments are indexed unchecked, so the counts in a
 * row must match what its lambda reads.
 */
#include "core/script/NumberText.h"
#include "core/script/Operators.h"
#include "core/script/RuntimeLibrary.h"
#include "core/script/ScriptError.h"

#include <cmath>
#include <numbers>

namespace orvane::script {

namespace {

using Args = std::vector<Value>;
using Ctx = RuntimeContext;

bool bothWhole(const Value& a, const Value& b)
{
    return a.isInteger() && b.isInteger();
}

// Turns a NaN result, such as the square root of -1, into a script exception. Infinities pass
// through, so the logarithm of 0 gives minus infinity.
double checked(double v)
{
    if (std::isnan(v))
        throw ScriptError(QStringLiteral("Invalid floating point operation"), QStringLiteral("EInvalidOp"));
    return v;
}

Value step(Args& a, bool up)
{
    // The amount defaults to 1. The result is left in a[0] instead of being returned, and going
    // through Operators::binary gives it the same treatment as that operator.
    const Value by = a.size() > 1 ? a[1] : Value(qint64(1));
    a[0] = Operators::binary(up ? TokenKind::Plus : TokenKind::Minus, a[0], by);
    return {};
}

// RoundTo(x, -2): to a power of ten, halves to even; SimpleRoundTo: halves up.
double roundTo(double value, qint64 digits, bool simple)
{
    // With digits -2 the scale is 100: 1.125 becomes 112.5, which gives 1.12 with halves to even
    // and 1.13 in the simple form. With digits 2 the scale is 0.01, so 1234 gives 1200.
    const double scale = std::pow(10.0, double(-digits));
    const double scaled = value * scale;
    // nearbyint() follows the current rounding mode, which by default sends halves to even. The
    // floor form sends halves towards plus infinity, so -2.5 gives -2.
    const double r = simple ? std::floor(scaled + 0.5) : std::nearbyint(scaled);
    return r / scale;
}

const BuiltinRoutine kRoutines[] = {
    {"abs", 1, 1, 0,
     [](Args& a, Ctx&) {
         if (a[0].isInteger())
             return Value(a[0].integer() < 0 ? -a[0].integer() : a[0].integer());
         return Value(std::fabs(a[0].toFloat()));
     }},
    {"round", 1, 1, 0,
     [](Args& a, Ctx&) { return Value(a[0].isInteger() ? a[0].integer() : bankersRound(a[0].toFloat())); }},
    {"trunc", 1, 1, 0,
     [](Args& a, Ctx&) {
         if (a[0].isInteger())
             return a[0];
         const double t = std::trunc(a[0].toFloat());
         // Checked before the cast, because converting a double outside the range of qint64 is
         // undefined. The limit lies a little below the largest qint64, and NaN fails the finite
         // test.
         if (!std::isfinite(t) || std::fabs(t) > 9.2e18)
             throw ScriptError(QStringLiteral("Invalid floating point operation"),
                               QStringLiteral("EInvalidOp"));
         return Value(qint64(t));
     }},
    {"int", 1, 1, 0, [](Args& a, Ctx&) { return Value(std::trunc(a[0].toFloat())); }},
    {"frac", 1, 1, 0,
     [](Args& a, Ctx&) {
         const double v = a[0].toFloat();
         // The sign is kept: -2.75 gives -0.75.
         return Value(v - std::trunc(v));
     }},
    {"ceil", 1, 1, 0, [](Args& a, Ctx&) { return Value(qint64(std::ceil(a[0].toFloat()))); }},
    {"floor", 1, 1, 0, [](Args& a, Ctx&) { return Value(qint64(std::floor(a[0].toFloat()))); }},
    {"sqrt", 1, 1, 0, [](Args& a, Ctx&) { return Value(checked(std::sqrt(a[0].toFloat()))); }},
    {"sqr", 1, 1, 0,
     [](Args& a, Ctx&) {
         if (a[0].isInteger())
             return Value(a[0].integer() * a[0].integer());
         return Value(a[0].toFloat() * a[0].toFloat());
     }},
    {"power", 2, 2, 0,
     [](Args& a, Ctx&) { return Value(checked(std::pow(a[0].toFloat(), a[1].toFloat()))); }},
    {"exp", 1, 1, 0, [](Args& a, Ctx&) { return Value(std::exp(a[0].toFloat())); }},
    {"ln", 1, 1, 0, [](Args& a, Ctx&) { return Value(checked(std::log(a[0].toFloat()))); }},
    {"log10", 1, 1, 0, [](Args& a, Ctx&) { return Value(checked(std::log10(a[0].toFloat()))); }},
    {"sin", 1, 1, 0, [](Args& a, Ctx&) { return Value(std::sin(a[0].toFloat())); }},
    {"cos", 1, 1, 0, [](Args& a, Ctx&) { return Value(std::cos(a[0].toFloat())); }},
    {"pi", 0, 0, 0, [](Args&, Ctx&) { return Value(std::numbers::pi); }},
    {"max", 2, 2, 0,
     [](Args& a, Ctx&) {
         // If either argument is not an integer, both are compared as floats and the result is a
         // float even when the whole number wins. min does the same.
         if (bothWhole(a[0], a[1]))
             return Value(std::max(a[0].integer(), a[1].integer()));
         return Value(std::max(a[0].toFloat(), a[1].toFloat()));
     }},
    {"min", 2, 2, 0,
     [](Args& a, Ctx&) {
         if (bothWhole(a[0], a[1]))
             return Value(std::min(a[0].integer(), a[1].integer()));
         return Value(std::min(a[0].toFloat(), a[1].toFloat()));
     }},
    {"odd", 1, 1, 0, [](Args& a, Ctx&) { return Value((a[0].toInteger() & 1) != 0); }},
    {"sign", 1, 1, 0,
     [](Args& a, Ctx&) {
         const double v = a[0].toFloat();
         // Zero is the answer for NaN too, as both comparisons fail.
         return Value(qint64(v > 0 ? 1 : (v < 0 ? -1 : 0)));
     }},
    {"roundto", 2, 2, 0,
     [](Args& a, Ctx&) { return Value(roundTo(a[0].toFloat(), a[1].toInteger(), false)); }},
    {"simpleroundto", 1, 2, 0,
     [](Args& a, Ctx&) {
         // Without a second argument the value is rounded to two decimals.
         return Value(roundTo(a[0].toFloat(), a.size() > 1 ? a[1].toInteger() : -2, true));
     }},
    {"inc", 1, 2, 1, [](Args& a, Ctx&) { return step(a, true); }},
    {"dec", 1, 2, 1, [](Args& a, Ctx&) { return step(a, false); }},
};

}  // namespace

std::span<const BuiltinRoutine> mathRoutines()
{
    return kRoutines;
}

}  // namespace orvane::script
