#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace orvane {

// How dates are shown to and typed by users: day/month/Buddhist-era year
// ("31/01/2567"), with "hh:mm:ss" after a blank for date-times. Records hold
// Gregorian dates; the year is shifted by 543 only on the way in and out.
namespace BuddhistDateText {

inline constexpr int kYearOffset = 543;

QString fromDate(const QDate& date);              // "" for an invalid date
QString fromDateTime(const QDateTime& dateTime);  // "" for an invalid one

// Accepts d/M/yyyy with '/', '-' or '.' between the parts; a two-digit year
// is taken as 25yy. Years below 2400 are refused (a Gregorian year typed by
// mistake would otherwise land six centuries back). nullopt when not a date.
std::optional<QDate> toDate(const QString& text);
// A date, then optionally a blank and h:mm[:ss]; a missing time is 00:00:00.
std::optional<QDateTime> toDateTime(const QString& text);
// Why toDate (or, withTime, toDateTime) refuses the text, in words a user
// can act on (a Gregorian year says so); "" when the text is taken.
QString refusal(const QString& text, bool withTime = false);

}  // namespace BuddhistDateText

}  // namespace orvane
