#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvane::script {

// Date-times of the language (days since 1899-12-30, time of day as the
// fraction) and their text forms. The formats are fixed, not taken from the
// machine's locale: dates "dd/mm/yyyy", times "hh:nn:ss".

double fromQDateTime(const QDateTime& dateTime);
double fromQDate(const QDate& date);
QDateTime toQDateTime(double days);
// Throws ScriptError (EConvertError) for an impossible date or time.
double encodeDate(int year, int month, int day);
double encodeTime(int hour, int minute, int second, int msec);

// FormatDateTime: d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy h hh n nn
// s ss z zzz am/pm a/p c t tt / : and quoted text; 'm' right after an hour
// means minutes.
QString formatDateTime(const QString& format, double days);
QString dateToStr(double days);
QString timeToStr(double days);
QString dateTimeToStr(double days);  // the time is left out when it is midnight

// "d/m/yyyy" or "yyyy-mm-dd", optionally followed by "h:n[:s]" (parseDateTime).
std::optional<double> parseDate(const QString& text);
std::optional<double> parseTime(const QString& text);
std::optional<double> parseDateTime(const QString& text);

}  // namespace orvane::script
