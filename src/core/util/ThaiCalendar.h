#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace orvane {

// How the system names years and months: Buddhist-era (BE) years, fiscal
// years, summary codes, document numbers and the date-time window of a month.

constexpr int kBuddhistEraOffset = 543;

constexpr int buddhistYear(int gregorianYear)
{
    return gregorianYear + kBuddhistEraOffset;
}
constexpr int gregorianYear(int buddhistYear)
{
    return buddhistYear - kBuddhistEraOffset;
}
// The four-digit BE year of a date, as text ("2567").
QString buddhistYearText(const QDate& date);

// "01".."12".
QString monthText(int month);

// The BE fiscal (budget) year of a month: October to September, numbered by
// the year in which it ends, so October 2566 belongs to fiscal year 2567.
int fiscalYear(int buddhistYear, int month);
int fiscalYear(const QDate& date);

// The last day of a month (28..31).
int lastDayOfMonth(int buddhistYear, int month);

// BE year, two-digit month and two-digit last day: 25670229 for February 2567.
QString summaryCode(int buddhistYear, int month);

// "<BE year>-<counter padded to four digits>": 2567-0001.
QString documentNumber(int buddhistYear, int counter);
// The per-year counter behind a document number: prefix and BE year
// ("ds_stockout_doc_" and 2567 give ds_stockout_doc_2567).
QString documentCounterName(const QString& prefix, int buddhistYear);

// A month as a half-open window of local date-times: from the first day at
// 00:00:00 up to, not including, the first day of the next month. It holds
// every moment of the month, also in February and in 30-day months.
struct MonthWindow {
    QDateTime begin;
    QDateTime end;  // excluded

    static MonthWindow ofBuddhist(int buddhistYear, int month);
    static MonthWindow ofDate(const QDate& date);
    bool contains(const QDateTime& moment) const { return moment >= begin && moment < end; }
};

}  // namespace orvane
