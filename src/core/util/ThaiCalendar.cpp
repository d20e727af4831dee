/*
 * Turns Buddhist-era years and months into the texts, numbers and date ranges the system uses.
 * Whatever needs a real calendar month goes through firstDay, which throws on an impossible one;
 * the remaining functions only calculate or format and check nothing.
 */
#include "core/util/ThaiCalendar.h"

#include "core/util/TextHelpers.h"

#include <stdexcept>

namespace orvane {

namespace {

QDate firstDay(int buddhistYear, int month)
{
    // QDate counts in Gregorian years, so leap years come out right: 2567 becomes 2024 and its
    // February has 29 days.
    const QDate date(gregorianYear(buddhistYear), month, 1);
    if (!date.isValid())
        throw std::invalid_argument("no such month: " + std::to_string(buddhistYear) + "-" +
                                    std::to_string(month));
    return date;
}

}  // namespace

QString buddhistYearText(const QDate& date)
{
    return QString::number(buddhistYear(date.year()));
}

QString monthText(int month)
{
    return PadZero(QString::number(month), 2);
}

int fiscalYear(int buddhistYear, int month)
{
    return month >= 10 ? buddhistYear + 1 : buddhistYear;
}

int fiscalYear(const QDate& date)
{
    return fiscalYear(buddhistYear(date.year()), date.month());
}

int lastDayOfMonth(int buddhistYear, int month)
{
    return firstDay(buddhistYear, month).daysInMonth();
}

QString summaryCode(int buddhistYear, int month)
{
    // A bad month throws here through lastDayOfMonth, since monthText alone would format it.
    return QString::number(buddhistYear) + monthText(month) + monthText(lastDayOfMonth(buddhistYear, month));
}

QString documentNumber(int buddhistYear, int counter)
{
    // Counters above 9999 are not cut; the number just grows longer.
    return QString::number(buddhistYear) + u'-' + PadZero(QString::number(counter), 4);
}

QString documentCounterName(const QString& prefix, int buddhistYear)
{
    return prefix + QString::number(buddhistYear);
}

MonthWindow MonthWindow::ofBuddhist(int buddhistYear, int month)
{
    const QDate first = firstDay(buddhistYear, month);
    // addMonths carries into the next year: December 2567 ends at 2025-01-01 00:00.
    return {QDateTime(first, QTime(0, 0)), QDateTime(first.addMonths(1), QTime(0, 0))};
}

MonthWindow MonthWindow::ofDate(const QDate& date)
{
    return ofBuddhist(buddhistYear(date.year()), date.month());
}

}  // namespace orvane
