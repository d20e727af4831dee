/*
 * Checks the calendar arithmetic between Gregorian dates and Buddhist years: year conversion,
 * fiscal years, the codes and document numbers built from them, and month windows. Years passed as
 * plain numbers are mostly Buddhist, while QDate values are Gregorian, so an expected value often
 * crosses the offset of 543.
 */
#include "core/util/ThaiCalendar.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvane;

TEST(ThaiCalendar, buddhistYearIsGregorianPlus543)
{
    EXPECT_EQ(2567, buddhistYear(2024));
    EXPECT_EQ(2024, gregorianYear(2567));
    EXPECT_EQ("2567", buddhistYearText(QDate(2024, 1, 1)).toStdString());
    EXPECT_EQ("2567", buddhistYearText(QDate(2024, 12, 31)).toStdString());
}

TEST(ThaiCalendar, fiscalYearRunsOctoberToSeptemberNamedByItsEnd)
{
    struct Case {
        QDate date;
        int fiscal;
    };
    // The pairs sit on both sides of each change: 30 September 2023 is still 2566, the next day is
    // 2567, and the turn of the calendar year changes nothing.
    const Case cases[] = {
        {QDate(2023, 9, 30), 2566}, {QDate(2023, 10, 1), 2567}, {QDate(2023, 12, 31), 2567},
        {QDate(2024, 1, 1), 2567},  {QDate(2024, 9, 30), 2567}, {QDate(2024, 10, 1), 2568},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fiscal, fiscalYear(c.date)) << c.date.toString(Qt::ISODate).toStdString();
    // This overload takes a Buddhist calendar year and a month, so October 2566 already counts as
    // 2567.
    EXPECT_EQ(2567, fiscalYear(2566, 10));
    EXPECT_EQ(2567, fiscalYear(2567, 9));
}

TEST(ThaiCalendar, summaryCodeIsYearMonthAndLastDay)
{
    struct Case {
        int year, month;
        const char* code;
    };
    // Leap years follow from the Gregorian year: 2567 - 543 = 2024 gives February 29 days,
    // although 2567 itself is not divisible by 4.
    const Case cases[] = {
        {2566, 10, "25661031"}, {2567, 2, "25670229"},  // 2024 is a leap year
        {2566, 2, "25660228"},  {2543, 2, "25430229"},  // 2000: leap (divisible by 400)
        {2443, 2, "24430228"},                          // 1900: not leap
        {2567, 4, "25670430"},  {2567, 9, "25670930"}, {2567, 11, "25671130"},
        {2567, 12, "25671231"}, {2567, 1, "25670131"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.code), summaryCode(c.year, c.month).toStdString());
    // This holds because the year has four digits and the month is padded to two: 25661231 comes
    // before 25670131.
    EXPECT_LT(summaryCode(2566, 12), summaryCode(2567, 1));  // codes sort in time order
}

TEST(ThaiCalendar, documentNumberIsYearAndCounterOfFourDigits)
{
    EXPECT_EQ("2567-0001", documentNumber(2567, 1).toStdString());
    EXPECT_EQ("2566-0123", documentNumber(2566, 123).toStdString());
    // Four digits are the minimum width; a larger counter is written in full, not cut.
    EXPECT_EQ("2567-12345", documentNumber(2567, 12345).toStdString());
    EXPECT_EQ("ds_stockout_doc_2567", documentCounterName("ds_stockout_doc_", 2567).toStdString());
    EXPECT_EQ("09", monthText(9).toStdString());
    EXPECT_EQ("12", monthText(12).toStdString());
}

TEST(MonthWindow, coversTheWholeMonthUpToTheFirstOfTheNext)
{
    struct Case {
        int year, month;
        QDate lastDay;
        QDate next;
    };
    const Case cases[] = {
        {2567, 2, QDate(2024, 2, 29), QDate(2024, 3, 1)},    // leap February
        {2566, 2, QDate(2023, 2, 28), QDate(2023, 3, 1)},    // common February
        {2567, 4, QDate(2024, 4, 30), QDate(2024, 5, 1)},    // 30-day month
        {2567, 12, QDate(2024, 12, 31), QDate(2025, 1, 1)},  // year end
    };
    for (const Case& c : cases) {
        const MonthWindow w = MonthWindow::ofBuddhist(c.year, c.month);
        EXPECT_EQ(QDateTime(QDate(gregorianYear(c.year), c.month, 1), QTime(0, 0)), w.begin);
        EXPECT_EQ(QDateTime(c.next, QTime(0, 0)), w.end);
        EXPECT_TRUE(w.contains(w.begin));
        // The end is exclusive, so the last millisecond of the month still belongs to it and
        // midnight of the next month does not. Adjoining months then share no moment and leave no
        // gap.
        EXPECT_TRUE(w.contains(QDateTime(c.lastDay, QTime(23, 59, 59, 999))));
        EXPECT_FALSE(w.contains(w.end));
        EXPECT_FALSE(w.contains(w.begin.addMSecs(-1)));
    }
    EXPECT_EQ(MonthWindow::ofBuddhist(2567, 2).begin, MonthWindow::ofDate(QDate(2024, 2, 15)).begin);
}

TEST(MonthWindow, monthThatDoesNotExistIsRefused)
{
    EXPECT_THROW(MonthWindow::ofBuddhist(2567, 13), std::invalid_argument);
    EXPECT_THROW(summaryCode(2567, 0), std::invalid_argument);
}
