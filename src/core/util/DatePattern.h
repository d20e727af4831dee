#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace orvane {

// The workstation's date settings that a date pattern uses.
struct DateFormatSettings {
    QStringList shortMonthNames;  // 12 names, January first
    QStringList longMonthNames;
    QStringList shortDayNames;  // 7 names, Sunday first
    QStringList longDayNames;
    QString dateSeparator = QStringLiteral("/");
    QString timeSeparator = QStringLiteral(":");

    // Names of the locale; "/" and ":" as separators.
    static DateFormatSettings fromLocale(const QLocale& locale);
    static DateFormatSettings system() { return fromLocale(QLocale::system()); }
};

// Formats a date-time by a pattern of the kind report templates and users
// write (letters in either case):
//   d dd          day without / with a leading zero; ddd dddd short / long day name
//   m mm          month number; mmm mmmm short / long month name;
//                 m or mm directly after an hour field (h, hh) is the minutes
//   yy yyyy       two- / four-digit year (a run of 3 or more letters y is four digits)
//   h hh          hour (24-hour clock); n nn minutes; s ss seconds
//   z zzz         milliseconds without / with leading zeros
//   / :           the date / time separator of the settings
// Every other character is copied.
QString FormatDatePattern(const QString& pattern, const QDateTime& value, const DateFormatSettings& settings);

}  // namespace orvane
