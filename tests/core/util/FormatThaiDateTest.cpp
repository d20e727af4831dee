/*
 * Compares FormatThaiDate with a table of formats and expected texts for one fixed moment, then
 * checks its year keys over a whole year, its refusal of one format and its use of configured
 * separators. The tests get their settings from thaiSettings(), which names the locale instead of
 * asking the machine for it. Results are compared as UTF-8 text, so a single different Thai mark
 * fails a case.
 */
#include "core/util/FormatThaiDate.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

DateFormatSettings thaiSettings()
{
    return DateFormatSettings::fromLocale(QLocale(QLocale::Thai, QLocale::Thailand));
}

struct ThaiDateCase {
    // Read with fromLatin1, so a format has to stay within Latin-1, while text is UTF-8 and may
    // hold Thai.
    const char* format;
    const char* text;
};

// 31 January 2024 (BE 2567), 08:05:09.042
// clang-format off
const ThaiDateCase kCases[] = {
    {"ddmmyy",                "310167"},
    {"yymmdd",                "670131"},
    {"dd/mm/yy",              "31/01/67"},
    {"dd/mm/ee",              "31/01/67"},
    {"dd/mm/yyyy",            "31/01/2567"},
    {"dd/mm/yyyy hh:nn:ss",   "31/01/2567 08:05:09"},
    {"yy-mm-dd hh:nn:ss.zzz", "24-01-31 08:05:09.042"},   // Gregorian on purpose
    {"dd-mm-yyyy",            "31-01-2567"},
    {"d/m/yyyy",              "31/1/2567"},
    {"dd mmmm yyyy",          "31 มกราคม 2567"},
    {"d m yyyy",              "31 1 2567"},
    {"d mmmm yyyy",           "31 มกราคม 2567"},
    {"d mmm yy",              "31 ม.ค. 67"},
    {"d mmmm yy",             "31 มกราคม 67"},
    {"mmmm yyyy",             "มกราคม 2567"},
    {"d mmm yyyy",            "31 ม.ค. 2567"},
    {"yyyy",                  "2567"},
    {"yy/mm/dd",              "67/01/31"},
    {"mm/yy",                 "01/67"},
    {"yy/mm",                 "67/01"},
    {"ee",                    "67"},
    {"mmyy",                  "0167"},
    {"mm/ee",                 "01/67"},
    {"yymm",                  "6701"},
    {"yy",                    "67"},
    {"mm",                    "01"},
    {"eemmddhhnnss",          "670131080509"},
    {"eeee",                  "2567"},
    // not keys: the year is replaced, the rest is a date pattern
    {"yyyy-mm-dd",            "2567-01-31"},
    {"yy.mm.dd",              "67.01.31"},
    {"dd/mm/yyyy hh:mm",      "31/01/2567 08:05"},        // m after an hour is the minutes
    {"dddd d mmmm yyyy",      "วันพุธ 31 มกราคม 2567"},
};
// clang-format on

}  // namespace

TEST(FormatThaiDate, everyKeyAndPatternGivesTheBuddhistEraYear)
{
    // A day above 12 shows up a swap of day and month, and the one-digit hour, minute and second
    // show up lost zero padding, as in 08:05:09.
    const QDateTime date(QDate(2024, 1, 31), QTime(8, 5, 9, 42));
    for (const ThaiDateCase& c : kCases)
        EXPECT_EQ(std::string(c.text),
                  FormatThaiDate(QString::fromLatin1(c.format), date, thaiSettings()).toStdString())
            << c.format;
}

TEST(FormatThaiDate, yearKeysHoldForEveryDayOfTheYear)
{
    for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(1)) {
        // The last second of the day would expose a slip into the next one: on 31 December it
        // would give 2568 instead of 2567.
        const QDateTime date(d, QTime(23, 59, 59));
        ASSERT_EQ("2567", FormatThaiDate("eeee", date, thaiSettings()).toStdString());
        ASSERT_EQ("2567", FormatThaiDate("yyyy", date, thaiSettings()).toStdString());
        ASSERT_EQ("67", FormatThaiDate("ee", date, thaiSettings()).toStdString());
        ASSERT_EQ("67", FormatThaiDate("yy", date, thaiSettings()).toStdString());
    }
}

TEST(FormatThaiDate, formatWithEeThatIsNoKeyIsRefusedWithItsMessage)
{
    const QDateTime date(QDate(2024, 1, 31), QTime(0, 0));
    try {
        // The format eeee is accepted when it stands alone, but not as the year inside a longer
        // pattern.
        FormatThaiDate("dd/mm/eeee", date, thaiSettings());
        FAIL() << "expected a refusal";
    } catch (const UnsupportedThaiDateFormat& e) {
        EXPECT_STREQ("Options not found for Format Thaidate function ! dd/mm/eeee", e.what());
    }
}

TEST(FormatThaiDate, separatorsComeFromTheWorkstationSettings)
{
    DateFormatSettings settings = thaiSettings();
    // Both separators differ from the / and : written in the format, so the result shows that
    // those two stand for the configured separators and not for themselves.
    settings.dateSeparator = QStringLiteral(".");
    settings.timeSeparator = QStringLiteral("-");
    const QDateTime date(QDate(2024, 1, 31), QTime(8, 5, 9));
    EXPECT_EQ("31.01.2567 08-05-09", FormatThaiDate("dd/mm/yyyy hh:nn:ss", date, settings).toStdString());
}
