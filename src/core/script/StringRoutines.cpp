/*
 * Implements the string routines a script can call, along with the length and bounds of arrays.
 * Each table row joins a lower-case name and its argument counts to a lambda, which works on
 * QString directly or calls one of the helpers above it. Script positions count from 1 and Qt's
 * from 0, so positions are shifted by one on the way in and out. Routines that change a string
 * variable write the new value back into the argument vector and return an empty Value.
 */
#include "core/script/RuntimeLibrary.h"
#include "core/script/ScriptArray.h"
#include "core/script/ScriptError.h"

#include <algorithm>
#include <limits>

namespace orvane::script {

namespace {

using Args = std::vector<Value>;
using Ctx = RuntimeContext;

// Control characters count as blank along with the space, but a no-break space (U+00A0) does not.
bool isBlank(QChar c)
{
    return c.unicode() <= ' ';
}

QString trimLeft(const QString& s)
{
    int i = 0;
    while (i < s.size() && isBlank(s.at(i)))
        ++i;
    return s.mid(i);
}

QString trimRight(const QString& s)
{
    int n = s.size();
    // n > 0 is tested first, so a string of blanks ends as empty without reading at(-1).
    while (n > 0 && isBlank(s.at(n - 1)))
        --n;
    return s.left(n);
}

// Changes only ASCII letters, whose two cases lie 32 apart. "é" stays as it is, unlike in
// ansiuppercase, which uses Qt's toUpper().
QString asciiCase(const QString& s, bool upper)
{
    QString out = s;
    for (QChar& c : out) {
        if (upper && c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
        else if (!upper && c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return out;
}

// Copy(s, index, count): index from 1; out-of-range parts are cut off.
QString copy(const QString& s, qint64 index, qint64 count)
{
    // A low index moves to 1 without shortening count, so copy("abcdef", -1, 3) gives "abc".
    if (index < 1)
        index = 1;
    if (index > s.size() || count <= 0)
        return {};
    // count is limited to the length before it is narrowed to int, and mid() stops at the end:
    // index 5 and count 10 on "abcdef" become mid(4, 6), which gives "ef".
    return s.mid(int(index - 1), int(std::min<qint64>(count, s.size())));
}

// An array has the flag when one element equals it; any other value is read as an integer of bits.
// So 3 holds both 1 and 2, while an array holding just 3 has neither.
bool hasFlag(const Value& flags, qint64 flag)
{
    if (ScriptArray* array = flags.array()) {
        for (const Value& v : array->items())
            if (v.toInteger() == flag)
                return true;
        return false;
    }
    return (flags.toInteger() & flag) != 0;
}

QString stringReplace(const QString& s, const QString& from, const QString& to, const Value& flags)
{
    // Qt would match an empty search text between all characters, so it is stopped here.
    if (from.isEmpty())
        return s;
    // Flag 2 ignores letter case and flag 1 replaces every match. Without flag 1, replacing "-" by
    // "+" turns "a-b-c" into "a+b-c".
    const Qt::CaseSensitivity cs = hasFlag(flags, 2) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (hasFlag(flags, 1)) {
        QString out = s;
        return out.replace(from, to, cs);
    }
    const int at = s.indexOf(from, 0, cs);
    if (at < 0)
        return s;
    return s.left(at) + to + s.mid(at + from.size());
}

Value length(const Value& v)
{
    if (ScriptArray* array = v.array())
        return Value(qint64(array->size()));
    // Other values are measured as text, so the number 123 has length 3.
    return Value(qint64(v.toString().size()));
}

Value bound(const Value& v, bool high)
{
    if (ScriptArray* array = v.array())
        return Value(high ? array->high() : array->low());
    // An empty string gives high 0 and low 1, so a loop from low to high makes no turns.
    return Value(high ? qint64(v.toString().size()) : qint64(1));
}

Value setLength(Args& a)
{
    const qint64 n = a[1].toInteger();
    // Must come before the cast to std::size_t, which would turn a negative length into a huge
    // one.
    if (n < 0)
        throw ScriptError(QStringLiteral("Range check error"), QStringLiteral("ERangeError"));
    // An array is resized in place, so variables that share it see the new size. A string is
    // padded with spaces or cut as a copy, which has to be stored back in a[0].
    if (ScriptArray* array = a[0].array()) {
        array->resize(std::size_t(n));
    } else {
        QString s = a[0].toString();
        s.resize(int(n), QLatin1Char(' '));
        a[0] = Value(s);
    }
    return {};
}

// The two numbers after the name are the fewest and most arguments. The third is non-zero in rows
// that change an argument: 1 where it is a[0], 2 where it is a[1]. The pos, starts and ends
// routines take the sought text first, the contains routines take it second.
const BuiltinRoutine kRoutines[] = {
    {"length", 1, 1, 0, [](Args& a, Ctx&) { return length(a[0]); }},
    {"high", 1, 1, 0, [](Args& a, Ctx&) { return bound(a[0], true); }},
    {"low", 1, 1, 0, [](Args& a, Ctx&) { return bound(a[0], false); }},
    {"setlength", 2, 2, 1, [](Args& a, Ctx&) { return setLength(a); }},
    {"copy", 2, 3, 0,
     [](Args& a, Ctx&) {
         // Without a count the largest 32-bit integer stands in, and copy() cuts it to the rest of
         // the string.
         return Value(copy(a[0].toString(), a[1].toInteger(),
                           a.size() > 2 ? a[2].toInteger() : std::numeric_limits<qint32>::max()));
     }},
    {"pos", 2, 2, 0,
     [](Args& a, Ctx&) { return Value(qint64(a[1].toString().indexOf(a[0].toString()) + 1)); }},
    {"ansipos", 2, 2, 0,
     [](Args& a, Ctx&) { return Value(qint64(a[1].toString().indexOf(a[0].toString()) + 1)); }},
    {"posex", 2, 3, 0,
     [](Args& a, Ctx&) {
         const qint64 from = a.size() > 2 ? a[2].toInteger() : 1;
         // A start below 1 would reach indexOf() as a negative offset, which Qt counts from the
         // end.
         if (from < 1)
             return Value(qint64(0));
         // A miss is -1 in Qt and becomes 0. Searching "banana" for "a" from 3 starts at offset 2,
         // finds offset 3 and returns 4.
         return Value(qint64(a[1].toString().indexOf(a[0].toString(), int(from - 1)) + 1));
     }},
    {"uppercase", 1, 1, 0, [](Args& a, Ctx&) { return Value(asciiCase(a[0].toString(), true)); }},
    {"lowercase", 1, 1, 0, [](Args& a, Ctx&) { return Value(asciiCase(a[0].toString(), false)); }},
    {"ansiuppercase", 1, 1, 0, [](Args& a, Ctx&) { return Value(a[0].toString().toUpper()); }},
    {"ansilowercase", 1, 1, 0, [](Args& a, Ctx&) { return Value(a[0].toString().toLower()); }},
    {"trim", 1, 1, 0, [](Args& a, Ctx&) { return Value(trimRight(trimLeft(a[0].toString()))); }},
    {"trimleft", 1, 1, 0, [](Args& a, Ctx&) { return Value(trimLeft(a[0].toString())); }},
    {"trimright", 1, 1, 0, [](Args& a, Ctx&) { return Value(trimRight(a[0].toString())); }},
    {"stringreplace", 4, 4, 0,
     [](Args& a, Ctx&) {
         return Value(stringReplace(a[0].toString(), a[1].toString(), a[2].toString(), a[3]));
     }},
    {"quotedstr", 1, 1, 0,
     [](Args& a, Ctx&) {
         QString s = a[0].toString();
         // Quotes inside are doubled, so it's becomes 'it''s'.
         return Value(QLatin1Char('\'') + s.replace(QLatin1String("'"), QLatin1String("''")) +
                      QLatin1Char('\''));
     }},
    {"delete", 3, 3, 1,
     [](Args& a, Ctx&) {
         QString s = a[0].toString();
         const qint64 index = a[1].toInteger();
         const qint64 count = a[2].toInteger();
         // An index outside the string or a count below 1 removes nothing. "abcdef" with index 3
         // and count 2 becomes "abef".
         if (index >= 1 && index <= s.size() && count > 0)
             s.remove(int(index - 1), int(std::min<qint64>(count, s.size())));
         a[0] = Value(s);
         return Value();
     }},
    {"insert", 3, 3, 2,
     [](Args& a, Ctx&) {
         QString s = a[1].toString();
         // Index 0 inserts at the front, and an index past the end appends.
         const qint64 index = std::clamp<qint64>(a[2].toInteger(), 1, s.size() + 1);
         s.insert(int(index - 1), a[0].toString());
         a[1] = Value(s);
         return Value();
     }},
    {"stringofchar", 2, 2, 0,
     [](Args& a, Ctx&) {
         const QString c = a[0].toString();
         const qint64 n = a[1].toInteger();
         return Value(n > 0 && !c.isEmpty() ? QString(int(n), c.at(0)) : QString());
     }},
    {"dupestring", 2, 2, 0,
     [](Args& a, Ctx&) {
         return Value(a[0].toString().repeated(int(std::max<qint64>(a[1].toInteger(), 0))));
     }},
    {"leftstr", 2, 2, 0,
     [](Args& a, Ctx&) { return Value(a[0].toString().left(int(std::max<qint64>(a[1].toInteger(), 0)))); }},
    {"rightstr", 2, 2, 0,
     [](Args& a, Ctx&) { return Value(a[0].toString().right(int(std::max<qint64>(a[1].toInteger(), 0)))); }},
    {"midstr", 3, 3, 0,
     [](Args& a, Ctx&) { return Value(copy(a[0].toString(), a[1].toInteger(), a[2].toInteger())); }},
    {"reversestring", 1, 1, 0,
     [](Args& a, Ctx&) {
         QString s = a[0].toString();
         std::reverse(s.begin(), s.end());
         return Value(s);
     }},
    {"sametext", 2, 2, 0,
     [](Args& a, Ctx&) { return Value(a[0].toString().compare(a[1].toString(), Qt::CaseInsensitive) == 0); }},
    {"comparestr", 2, 2, 0,
     [](Args& a, Ctx&) {
         // Only the sign of the result has a meaning; Qt does not promise -1 or 1.
         return Value(qint64(a[0].toString().compare(a[1].toString(), Qt::CaseSensitive)));
     }},
    {"comparetext", 2, 2, 0,
     [](Args& a, Ctx&) {
         return Value(qint64(a[0].toString().compare(a[1].toString(), Qt::CaseInsensitive)));
     }},
    {"containsstr", 2, 2, 0,
     [](Args& a, Ctx&) { return Value(a[0].toString().contains(a[1].toString(), Qt::CaseSensitive)); }},
    {"containstext", 2, 2, 0,
     [](Args& a, Ctx&) { return Value(a[0].toString().contains(a[1].toString(), Qt::CaseInsensitive)); }},
    {"startsstr", 2, 2, 0,
     [](Args& a, Ctx&) { return Value(a[1].toString().startsWith(a[0].toString(), Qt::CaseSensitive)); }},
    {"startstext", 2, 2, 0,
     [](Args& a, Ctx&) { return Value(a[1].toString().startsWith(a[0].toString(), Qt::CaseInsensitive)); }},
    {"endsstr", 2, 2, 0,
     [](Args& a, Ctx&) { return Value(a[1].toString().endsWith(a[0].toString(), Qt::CaseSensitive)); }},
    {"endstext", 2, 2, 0,
     [](Args& a, Ctx&) { return Value(a[1].toString().endsWith(a[0].toString(), Qt::CaseInsensitive)); }},
};

}  // namespace

std::span<const BuiltinRoutine> stringRoutines()
{
    return kRoutines;
}

}  // namespace orvane::script
