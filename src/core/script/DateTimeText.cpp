/*
 * Converts between day counts in a double, Qt's date and time types, and text. Day zero is
 * 1899-12-30, and toQDateTime reads the size of the fraction as the time of day whatever the sign.
 * All text output ends up in formatDateTime, which for some codes calls the fixed-format functions
 * that in turn call it with simpler formats. The parse functions answer unusable text with
 * nullopt, while the encode functions throw a ScriptError.
 */
#include "core/script/DateTimeText.h"

#include "core/script/ScriptError.h"

#include <QRegularExpression>

#include <cmath>

namespace orvane::script {

namespace {

constexpr qint64 kJulianDayOfZero = 2415019;  // 1899-12-30
constexpr qint64 kMsecsPerDay = 86400000;

// Both day tables start at Sunday because they are indexed with dayOfWeek() % 7, and Qt numbers
// Sunday as 7.
const char* const kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

QString two(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// Only the text is lowered, so c must already be lower case. When formatDateTime calls it, the
// character at i matches, so the result is at least 1 and the loop there always advances.
int countRun(const QString& f, int i, QChar c)
{
    int n = 0;
    while (i + n < f.size() && f.at(i + n).toLower() == c)
        ++n;
    return n;
}

// Near the end of the text mid() returns fewer characters, which simply fail to match.
bool startsAt(const QString& f, int i, const char* word)
{
    return f.mid(i, int(strlen(word))).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

}  // namespace

double fromQDate(const QDate& date)
{
    return double(date.toJulianDay() - kJulianDayOfZero);
}

double fromQDateTime(const QDateTime& dateTime)
{
    return fromQDate(dateTime.date()) + double(dateTime.time().msecsSinceStartOfDay()) / kMsecsPerDay;
}

// Splits by truncation, so -1.25 becomes day -1, which is 1899-12-29, at 06:00.
QDateTime toQDateTime(double days)
{
    double whole = std::trunc(days);
    qint64 msecs = qint64(std::llround(std::fabs(days - whole) * kMsecsPerDay));
    // Rounding can reach a full day, which QTime cannot hold: 1.9999999999 rounds to 86400000 ms
    // and becomes day 2 at 00:00.
    if (msecs >= kMsecsPerDay) {
        msecs -= kMsecsPerDay;
        whole += days < 0 ? -1 : 1;
    }
    return QDateTime(QDate::fromJulianDay(qint64(whole) + kJulianDayOfZero),
                     QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

double encodeDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    // QDate itself accepts years outside 1 to 9999, so the range needs its own check.
    if (!date.isValid() || year < 1 || year > 9999)
        throw ScriptError(QStringLiteral("Invalid argument to date encode"), QStringLiteral("EConvertError"));
    return fromQDate(date);
}

double encodeTime(int hour, int minute, int second, int msec)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
        msec > 999)
        throw ScriptError(QStringLiteral("Invalid argument to time encode"), QStringLiteral("EConvertError"));
    // The sum is done in whole milliseconds and divided once, so rounding happens only there. With
    // the limits above it is at most 86399999, which fits an int and keeps the result below 1;
    // 06:00 gives 0.25.
    return double(((hour * 60 + minute) * 60 + second) * 1000 + msec) / kMsecsPerDay;
}

QString formatDateTime(const QString& format, double days)
{
    const QDateTime dt = toQDateTime(days);
    const QDate d = dt.date();
    const QTime t = dt.time();
    // This has to be known before the loop, since the hour normally comes before the marker, as in
    // "h:nn am/pm".
    const bool twelveHour = format.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                            format.contains(QLatin1String("a/p"), Qt::CaseInsensitive);
    QString out;
    // Decides what a following "m" means: minutes in "hh:mm", the month in "dd/mm".
    bool afterHour = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = format.indexOf(c, i + 1);
            // Quoted text is copied without its quotes and not read as codes; if the closing quote
            // is absent, the rest of the format is taken.
            out += format.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        // Both markers are tested before the single letters; otherwise the "m" in "am/pm" would be
        // printed as a month or minute.
        if (startsAt(format, i, "am/pm")) {
            out += t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        if (startsAt(format, i, "a/p")) {
            out += t.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            i += 3;
            continue;
        }
        const int n = countRun(format, i, lc);
        switch (lc.unicode()) {
            case 'd':
                if (n == 1)
                    out += QString::number(d.day());
                else if (n == 2)
                    out += two(d.day());
                else if (n == 3)
                    out += QLatin1String(kShortDays[d.dayOfWeek() % 7]);
                else if (n == 4)
                    out += QLatin1String(kLongDays[d.dayOfWeek() % 7]);
                else if (n == 5)
                    out += dateToStr(days);
                else
                    out += formatDateTime(QStringLiteral("dddd d mmmm yyyy"), days);
                // At most six letters are used up, and the rest start a new run: seven give the
                // long date followed by the plain day number.
                i += std::min(n, 6);
                afterHour = false;
                continue;
            case 'm':
                // Three or more letters mean a month name even straight after an hour.
                if (afterHour && n <= 2) {
                    out += n == 1 ? QString::number(t.minute()) : two(t.minute());
                } else if (n == 1) {
                    out += QString::number(d.month());
                } else if (n == 2) {
                    out += two(d.month());
                } else if (n == 3) {
                    out += QLatin1String(kShortMonths[d.month() - 1]);
                } else {
                    out += QLatin1String(kLongMonths[d.month() - 1]);
                }
                i += std::min(n, 4);
                afterHour = false;
                continue;
            case 'y':
                // One or two letters give the last two digits, so 1999 prints as 99; longer runs
                // print the full year and are used up whole.
                out += n <= 2 ? two(d.year() % 100) : QString::number(d.year());
                i += n;
                afterHour = false;
                continue;
            case 'h': {
                int hour = t.hour();
                if (twelveHour) {
                    // Midnight and noon both show as 12, and 13 shows as 1.
                    hour %= 12;
                    if (hour == 0)
                        hour = 12;
                }
                out += n == 1 ? QString::number(hour) : two(hour);
                i += std::min(n, 2);
                afterHour = true;
                continue;
            }
            case 'n':
                out += n == 1 ? QString::number(t.minute()) : two(t.minute());
                i += std::min(n, 2);
                afterHour = false;
                continue;
            case 's':
                out += n == 1 ? QString::number(t.second()) : two(t.second());
                i += std::min(n, 2);
                afterHour = false;
                continue;
            case 'z':
                out += n >= 3 ? QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'))
                              : QString::number(t.msec());
                i += n >= 3 ? 3 : 1;
                continue;
            case 'c':
                out += dateTimeToStr(days);
                ++i;
                continue;
            case 't':
                // The nested format contains no "t", so this call cannot recurse further.
                out += n >= 2 ? timeToStr(days) : formatDateTime(QStringLiteral("hh:nn"), days);
                i += std::min(n, 2);
                continue;
            default:
                out += c;
                ++i;
                // A colon or space keeps the hour in effect, so "hh:mm" and "hh mm" both print
                // minutes; other literal characters end it.
                if (c != QLatin1Char(':') && c != QLatin1Char(' '))
                    afterHour = false;
        }
    }
    return out;
}

QString dateToStr(double days)
{
    return formatDateTime(QStringLiteral("dd/mm/yyyy"), days);
}

QString timeToStr(double days)
{
    return formatDateTime(QStringLiteral("hh:nn:ss"), days);
}

QString dateTimeToStr(double days)
{
    // The time is left out only for an exact whole day; a fraction too small to show still prints
    // as 00:00:00.
    if (days - std::trunc(days) == 0)
        return dateToStr(days);
    return dateToStr(days) + QLatin1Char(' ') + timeToStr(days);
}

std::optional<double> parseDate(const QString& text)
{
    // The two patterns cannot both match, since this one allows at most two leading digits and the
    // other demands four. Separators may be mixed here, as in 1/2.2024.
    static const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{1,4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const QString t = text.trimmed();
    int year = 0, month = 0, day = 0;
    if (auto m = iso.match(t); m.hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    } else if (auto m = dmy.match(t); m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(2).toInt();
        year = m.captured(3).toInt();
        // The number of digits typed decides, not the value: 49 becomes 2049 and 50 becomes 1950,
        // but 0049 stays year 49.
        if (m.captured(3).size() <= 2)
            year += year < 50 ? 2000 : 1900;
    } else {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    // The patterns check only the digit counts; a day such as 31/02/2024 is refused here.
    if (!date.isValid())
        return std::nullopt;
    return fromQDate(date);
}

std::optional<double> parseTime(const QString& text)
{
    static const QRegularExpression hms(
        QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d{1,3}))?)?\\s*([aApP][mM])?$"));
    const auto m = hms.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int hour = m.captured(1).toInt();
    const QString ampm = m.captured(5).toLower();
    // 1 pm becomes 13 and 12 pm stays 12, while 12 am becomes 0 below.
    if (ampm == QLatin1String("pm") && hour < 12)
        hour += 12;
    if (ampm == QLatin1String("am") && hour == 12)
        hour = 0;
    const int minute = m.captured(2).toInt();
    const int second = m.captured(3).toInt();
    // The digits are a decimal fraction of a second, so they are padded on the right: ".5" is 500
    // ms and ".05" is 50 ms.
    const int msec = m.captured(4).isEmpty() ? 0 : m.captured(4).leftJustified(3, QLatin1Char('0')).toInt();
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return double(((hour * 60 + minute) * 60 + second) * 1000 + msec) / kMsecsPerDay;
}

std::optional<double> parseDateTime(const QString& text)
{
    const QString t = text.trimmed();
    const int space = t.indexOf(QRegularExpression(QStringLiteral("[ T]")));
    // A single part is tried as a date first and then as a time, so "10:30" gives the bare
    // fraction 0.4375.
    if (space < 0) {
        if (auto d = parseDate(t))
            return d;
        return parseTime(t);
    }
    const auto d = parseDate(t.left(space));
    const auto tm = parseTime(t.mid(space + 1));
    // Once the text is split, both parts must be valid; one good half is not enough.
    if (!d || !tm)
        return std::nullopt;
    // Mirrors toQDateTime: on day -5, 06:00 must give -5.25 to be read back as the same moment.
    return *d < 0 ? *d - *tm : *d + *tm;
}

}  // namespace orvane::script
