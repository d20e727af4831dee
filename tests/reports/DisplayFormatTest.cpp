/*
 * Runs DisplayFormat over a table of values, formats and expected texts, using the date settings
 * of the Thai locale, with one test per table row.
 */
#include "reports/DisplayFormat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

using namespace orvane::reports;

namespace {

struct Shown {
    QVariant value;
    const char* format;
    const char* expected;
};

class DisplayFormatTable : public testing::TestWithParam<Shown> {};

TEST_P(DisplayFormatTable, valueIsShownAsTheFormatSays)
{
    const DisplayFormat display(
        orvane::DateFormatSettings::fromLocale(QLocale(QLocale::Thai, QLocale::Thailand)));
    const Shown& s = GetParam();
    EXPECT_EQ(display.format(s.value, QString::fromUtf8(s.format)).toStdString(), std::string(s.expected));
}

// Years are Buddhist ones: 2024 + 543 = 2567. 2.005 must give 2.01 although the double nearest to
// it lies just below 2.005, and -0.001 loses its sign once it rounds to zero. Text holding a
// number or an ISO date is formatted as that value, while other text passes through unchanged and
// a null value gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayFormatTable,
    testing::Values(Shown{1234.5, ",0.00;-,0.00", "1,234.50"}, Shown{-1234.5, ",0.00;-,0.00", "-1,234.50"},
                    Shown{0.0, ",0.00;-,0.00", "0.00"}, Shown{qint64(1234567), ",0", "1,234,567"},
                    Shown{qint64(-5), ",0", "-5"}, Shown{QString("12.5"), "0.00", "12.50"},
                    Shown{2.005, "0.##", "2.01"}, Shown{7.0, "#.##", "7"}, Shown{3.0, "0 'เม็ด'", "3 เม็ด"},
                    Shown{0.0, "0.00;-0.00;'-'", "-"}, Shown{-0.001, ",0.00", "0.00"},
                    Shown{QDate(2024, 1, 31), "dd/mm/yyyy", "31/01/2567"},
                    Shown{QDate(2024, 1, 31), "d mmmm yyyy", "31 มกราคม 2567"},
                    Shown{QDateTime(QDate(2023, 12, 5), QTime(14, 30)), "d mmm yy", "5 ธ.ค. 66"},
                    Shown{QString("2024-02-29"), "dd/mm/yyyy", "29/02/2567"},
                    Shown{QDate(2024, 1, 31), "", "31/1/2567"}, Shown{QVariant(), ",0.00", ""},
                    Shown{QString("ยาพาราเซตามอล"), ",0", "ยาพาราเซตามอล"}));

}  // namespace
