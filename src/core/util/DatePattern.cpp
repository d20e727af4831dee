/*
 * Formats a date-time by walking the pattern once, from left to right. A run of the same letter,
 * in either case, is one field, and its length chooses the form; other characters are handled one
 * at a time. The only memory between fields is the last letter seen, which tells minutes from
 * months. Names and separators come from the settings passed in, which fromLocale() can fill.
 */
#include "core/util/DatePattern.h"

namespace orvane {

namespace {

// Pads with zeros to at least width digits and never cuts: 7 gives "7" at width 1 and "07" at
// width 2, while 12 at width 1 stays "12".
QString number(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// An index outside the list gives "", so a settings object with no names filled in is harmless.
QString nameAt(const QStringList& names, int index)
{
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}

}  // namespace

DateFormatSettings DateFormatSettings::fromLocale(const QLocale& locale)
{
    DateFormatSettings settings;
    for (int month = 1; month <= 12; ++month) {
        settings.shortMonthNames << locale.monthName(month, QLocale::ShortFormat);
        settings.longMonthNames << locale.monthName(month, QLocale::LongFormat);
    }
    for (int day : {7, 1, 2, 3, 4, 5, 6}) {  // Qt counts from Monday
        settings.shortDayNames << locale.dayName(day, QLocale::ShortFormat);
        settings.longDayNames << locale.dayName(day, QLocale::LongFormat);
    }
    return settings;
}

QString FormatDatePattern(const QString& pattern, const QDateTime& value, const DateFormatSettings& settings)
{
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    // Separators do not reset this, so the "mm" of "hh:mm" still sees the hour before it.
    QChar lastLetter;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        QChar token = c.toLower();
        qsizetype count = 1;
        if (token.isLetter()) {
            while (i + count < pattern.size() && pattern.at(i + count).toLower() == token)
                ++count;
            // In "dd/mm/yyyy hh:mm" the first "mm" follows y's predecessor d and is the month; the
            // second follows h and becomes minutes. The changed token is remembered as n, so
            // another m after it is a month again.
            if (token == u'm' && lastLetter == u'h')
                token = u'n';
            lastLetter = token;
        }
        switch (token.unicode()) {
            // dayOfWeek() runs from 1 for Monday to 7 for Sunday; % 7 turns Sunday into 0, the
            // first place in the name lists.
            case u'd':
                if (count <= 2)
                    out += number(date.day(), int(count));
                else
                    out += nameAt(count == 3 ? settings.shortDayNames : settings.longDayNames,
                                  date.dayOfWeek() % 7);
                break;
            case u'm':
                if (count <= 2)
                    out += number(date.month(), int(count));
                else
                    out += nameAt(count == 3 ? settings.shortMonthNames : settings.longMonthNames,
                                  date.month() - 1);
                break;
            case u'y':
                // Two digits come from the remainder: 2005 % 100 = 5, padded to "05".
                out += count <= 2 ? number(date.year() % 100, 2) : number(date.year(), 4);
                break;
            case u'h':
                out += number(time.hour(), count >= 2 ? 2 : 1);
                break;
            case u'n':
                out += number(time.minute(), count >= 2 ? 2 : 1);
                break;
            case u's':
                out += number(time.second(), count >= 2 ? 2 : 1);
                break;
            case u'z':
                out += number(time.msec(), count >= 2 ? 3 : 1);
                break;
            case u'/':
                out += settings.dateSeparator;
                break;
            case u':':
                out += settings.timeSeparator;
                break;
            default:
                // Copied from the pattern, not from token, which was lowered; a run of an unknown
                // letter is copied whole.
                out += pattern.mid(i, count);
                break;
        }
        i += count;
    }
    return out;
}

}  // namespace orvane
