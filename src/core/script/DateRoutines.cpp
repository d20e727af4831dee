/*
 * Supplies the built-in date and time routines, which work on a day count held in a double: the
 * whole part is the day, with 1899-12-30 as zero, and the fraction is the time of day. Most rows
 * unwrap their arguments, go through QDate or QTime for calendar questions, and wrap the result
 * again with dt(). Text is read by the parse functions of DateTimeText, and the strict routines
 * turn a failed parse into an EConvertError.
 */
#include "core/script/DateTimeText.h"
#include "core/script/RuntimeLibrary.h"
#include "core/script/ScriptError.h"

#include <cmath>

namespace orvane::script {

namespace {

using Args = std::vector<Value>;
using Ctx = RuntimeContext;

Value dt(double days)
{
    return Value::dateTime(days);
}

// toQDateTime rounds to whole milliseconds, so a value a tiny fraction below midnight already
// reports the next day.
QDate dateOf(const Value& v)
{
    return toQDateTime(v.toDateTime()).date();
}

QTime timeOf(const Value& v)
{
    return toQDateTime(v.toDateTime()).time();
}

// Drops the sign because the time runs forward from midnight on days before zero too: -1.25 is day
// -1 at 06:00, and the result is 0.25.
double timePart(double days)
{
    return std::fabs(days - std::trunc(days));
}

[[noreturn]] void notValid(const QString& text, const char* what)
{
    throw ScriptError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)),
                      QStringLiteral("EConvertError"));
}

// A value that is already a date-time comes back unchanged, without passing through text; a time
// part therefore survives strtodate. Other values are parsed by the given function, and `what`
// only names the expected kind in the error.
Value parsed(const Value& v, std::optional<double> (*parse)(const QString&), const char* what)
{
    if (v.isDateTime())
        return v;
    const QString text = v.toString();
    if (auto d = parse(text))
        return dt(*d);
    notValid(text, what);
}

// Keeps the time of day while the date moves.
Value withDate(double original, const QDate& date)
{
    const double time = timePart(original);
    const double day = double(date.toJulianDay() - QDate(1899, 12, 30).toJulianDay());
    // Before day zero the time has to move the value away from zero: day -5 at 06:00 is -5.25,
    // whereas adding would give -4.75, which is day -4 at 18:00.
    return dt(day < 0 ? day - time : day + time);
}

// Hands its results back by overwriting argument slots 1 to 3; these must match the bits set in
// the mask of the table row.
Value decodeDate(Args& a)
{
    const QDate d = dateOf(a[0]);
    a[1] = Value(qint64(d.year()));
    a[2] = Value(qint64(d.month()));
    a[3] = Value(qint64(d.day()));
    return {};
}

// Works like decodeDate, with four result slots, 1 to 4, and the mask 0b11110.
Value decodeTime(Args& a)
{
    const QTime t = timeOf(a[0]);
    a[1] = Value(qint64(t.hour()));
    a[2] = Value(qint64(t.minute()));
    a[3] = Value(qint64(t.second()));
    a[4] = Value(qint64(t.msec()));
    return {};
}

// Bit i of the mask stands for argument i, so 0b1110 marks arguments 1 to 3 as written by the
// routine. In dayofweek, Qt's Monday = 1 to Sunday = 7 is turned into Sunday = 1 to Saturday = 7:
// 7 % 7 + 1 is 1, and 6 % 7 + 1 is 7.
const BuiltinRoutine kRoutines[] = {
    {"now", 0, 0, 0, [](Args&, Ctx&) { return dt(fromQDateTime(QDateTime::currentDateTime())); }},
    {"date", 0, 0, 0, [](Args&, Ctx&) { return dt(fromQDate(QDate::currentDate())); }},
    {"time", 0, 0, 0,
     [](Args&, Ctx&) { return dt(double(QTime::currentTime().msecsSinceStartOfDay()) / 86400000.0); }},
    {"datetostr", 1, 1, 0, [](Args& a, Ctx&) { return Value(dateToStr(a[0].toDateTime())); }},
    {"timetostr", 1, 1, 0, [](Args& a, Ctx&) { return Value(timeToStr(a[0].toDateTime())); }},
    {"datetimetostr", 1, 1, 0, [](Args& a, Ctx&) { return Value(dateTimeToStr(a[0].toDateTime())); }},
    {"formatdatetime", 2, 2, 0,
     [](Args& a, Ctx&) { return Value(formatDateTime(a[0].toString(), a[1].toDateTime())); }},
    {"strtodate", 1, 1, 0, [](Args& a, Ctx&) { return parsed(a[0], parseDate, "date"); }},
    {"strtotime", 1, 1, 0, [](Args& a, Ctx&) { return parsed(a[0], parseTime, "time"); }},
    {"strtodatetime", 1, 1, 0, [](Args& a, Ctx&) { return parsed(a[0], parseDateTime, "date and time"); }},
    {"strtodatedef", 2, 2, 0,
     [](Args& a, Ctx&) {
         // Unlike parsed(), this always goes through text, and the second argument is converted
         // only when the parse fails.
         auto d = parseDate(a[0].toString());
         return d ? dt(*d) : dt(a[1].toDateTime());
     }},
    {"encodedate", 3, 3, 0,
     [](Args& a, Ctx&) {
         return dt(encodeDate(int(a[0].toInteger()), int(a[1].toInteger()), int(a[2].toInteger())));
     }},
    {"encodetime", 4, 4, 0,
     [](Args& a, Ctx&) {
         return dt(encodeTime(int(a[0].toInteger()), int(a[1].toInteger()), int(a[2].toInteger()),
                              int(a[3].toInteger())));
     }},
    {"decodedate", 4, 4, 0b1110, [](Args& a, Ctx&) { return decodeDate(a); }},
    {"decodetime", 5, 5, 0b11110, [](Args& a, Ctx&) { return decodeTime(a); }},
    {"yearof", 1, 1, 0, [](Args& a, Ctx&) { return Value(qint64(dateOf(a[0]).year())); }},
    {"monthof", 1, 1, 0, [](Args& a, Ctx&) { return Value(qint64(dateOf(a[0]).month())); }},
    {"dayof", 1, 1, 0, [](Args& a, Ctx&) { return Value(qint64(dateOf(a[0]).day())); }},
    {"hourof", 1, 1, 0, [](Args& a, Ctx&) { return Value(qint64(timeOf(a[0]).hour())); }},
    {"minuteof", 1, 1, 0, [](Args& a, Ctx&) { return Value(qint64(timeOf(a[0]).minute())); }},
    {"secondof", 1, 1, 0, [](Args& a, Ctx&) { return Value(qint64(timeOf(a[0]).second())); }},
    {"dayofweek", 1, 1, 0, [](Args& a, Ctx&) { return Value(qint64(dateOf(a[0]).dayOfWeek() % 7 + 1)); }},
    {"dateof", 1, 1, 0, [](Args& a, Ctx&) { return dt(std::trunc(a[0].toDateTime())); }},
    {"timeof", 1, 1, 0, [](Args& a, Ctx&) { return dt(timePart(a[0].toDateTime())); }},
    {"incday", 1, 2, 0,
     [](Args& a, Ctx&) { return dt(a[0].toDateTime() + (a.size() > 1 ? a[1].toFloat() : 1.0)); }},
    {"incmonth", 1, 2, 0,
     [](Args& a, Ctx&) {
         const double d = a[0].toDateTime();
         // QDate clamps the day to the length of the target month, so 31 January plus one month is
         // the last day of February. withDate then puts the time of day back.
         return withDate(d, toQDateTime(d).date().addMonths(a.size() > 1 ? int(a[1].toInteger()) : 1));
     }},
    {"incyear", 1, 2, 0,
     [](Args& a, Ctx&) {
         const double d = a[0].toDateTime();
         // 29 February moved to a year that is not a leap year becomes 28 February.
         return withDate(d, toQDateTime(d).date().addYears(a.size() > 1 ? int(a[1].toInteger()) : 1));
     }},
    {"daysbetween", 2, 2, 0,
     [](Args& a, Ctx&) {
         // Counts full 24-hour spans in either direction, not calendar days: 23:00 to 01:00 the
         // next day gives 0. The small addition, under a tenth of a millisecond, keeps a
         // difference that rounding left just below 3 from being cut to 2.
         return Value(qint64(std::trunc(std::fabs(a[0].toDateTime() - a[1].toDateTime()) + 1e-9)));
     }},
    {"daysinmonth", 1, 1, 0, [](Args& a, Ctx&) { return Value(qint64(dateOf(a[0]).daysInMonth())); }},
    {"isleapyear", 1, 1, 0, [](Args& a, Ctx&) { return Value(QDate::isLeapYear(int(a[0].toInteger()))); }},
};

}  // namespace

std::span<const BuiltinRoutine> dateRoutines()
{
    return kRoutines;
}

}  // namespace orvane::script
