/*
 * Checks how ThaiBahtText spells an amount in Thai words, from a table of amounts and then for
 * whole amounts, values that are not finite, and decimal halves. The last test also runs
 * formatNumber on the same amounts, since words and digits have to round alike. Expected words are
 * compared as UTF-8 bytes, so the order of vowel and tone marks counts.
 */
#include "core/util/ThaiBahtText.h"

#include "core/util/NumberFormat.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orvane;

namespace {

struct BahtCase {
    double amount;
    const char* words;
};

// clang-format off
const BahtCase kCases[] = {
    {21.00,          "ยี่สิบเอ็ดบาท"},
    {1.00,           "หนึ่งบาท"},
    {101.00,         "หนึ่งร้อยหนึ่งบาท"},
    {1250.75,        "หนึ่งพันสองร้อยห้าสิบบาทเจ็ดสิบห้าสตางค์"},
    {0.01,           "บาทหนึ่งสตางค์"},
    {0,              "บาท"},
    {10000000.00,    "สิบล้านบาท"},
    {11.00,          "สิบเอ็ดบาท"},
    {1000001.00,     "หนึ่งล้านหนึ่งบาท"},
    {11000000.00,    "สิบเอ็ดล้านบาท"},
    {0.40,           "บาทสี่สิบสตางค์"},
    {0.21,           "บาทยี่สิบเอ็ดสตางค์"},
    {12000000.50,    "สิบสองล้านบาทห้าสิบสตางค์"},
    {0.11,           "บาทสิบเอ็ดสตางค์"},
    {10.00,          "สิบบาท"},
    {20.00,          "ยี่สิบบาท"},
    {111.00,         "หนึ่งร้อยสิบเอ็ดบาท"},
    {21000000.00,    "ยี่สิบเอ็ดล้านบาท"},
    {1000000.00,     "หนึ่งล้านบาท"},
    {123456789.12,   "หนึ่งร้อยยี่สิบสามล้านสี่แสนห้าหมื่นหกพันเจ็ดร้อยแปดสิบเก้าบาทสิบสองสตางค์"},
    {1000000000.00,  "หนึ่งพันล้านบาท"},
    {9999999999.99,  "เก้าพันเก้าร้อยเก้าสิบเก้าล้านเก้าแสนเก้าหมื่นเก้าพันเก้าร้อยเก้าสิบเก้าบาทเก้าสิบเก้าสตางค์"},
    {0.005,          "บาทหนึ่งสตางค์"},     // rounded to satang
    {0.125,          "บาทสิบสามสตางค์"},    // an exact half rounds up
    {0.994,          "บาทเก้าสิบเก้าสตางค์"},
    {99.999,         "หนึ่งร้อยบาท"},
    {-21.00,         "ยี่สิบเอ็ดบาท"},       // the sign is not written
    {-1.00,          "หนึ่งบาท"},
    {-1250.75,       "หนึ่งพันสองร้อยห้าสิบบาทเจ็ดสิบห้าสตางค์"},
    {-11000000.00,   "สิบเอ็ดล้านบาท"},
    {12345678901.00, "สองพันสามร้อยสี่สิบห้าล้านหกแสนเจ็ดหมื่นแปดพันเก้าร้อยหนึ่งบาท"},  // ten thousand million and up is not read
};
// clang-format on

}  // namespace

TEST(ThaiBahtText, amountsReadAsThaiWordsByDigitPosition)
{
    // The table fixes the irregular readings: a final 1 is เอ็ด after a tens digit, as in 11, 21
    // and 111, but หนึ่ง in 101, where the tens digit is 0. A tens digit of 2 reads ยี่, and a
    // tens digit of 1 is just สิบ. Satang follow the same rules, and below one baht the text
    // starts with บาท.
    for (const BahtCase& c : kCases)
        EXPECT_EQ(std::string(c.words), ThaiBahtText(c.amount).toStdString()) << "amount " << c.amount;
}

TEST(ThaiBahtText, wholeAmountEndsInBahtWithNoFurtherWord)
{
    // Thai amounts are often closed with ถ้วน when there are no satang; here nothing may follow
    // บาท.
    for (double amount : {1.0, 25.0, 300.0, 4000.0, 1e6, 2.5e7})
        EXPECT_TRUE(ThaiBahtText(amount).endsWith(QString::fromUtf8("บาท"))) << amount;
}

TEST(ThaiBahtText, valueThatIsNotFiniteGivesEmptyText)
{
    EXPECT_EQ(QString(), ThaiBahtText(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(QString(), ThaiBahtText(std::numeric_limits<double>::quiet_NaN()));
}

// A document prints an amount both ways; binary halves such as 2.675
// (2.67499999...) must round the same in the words as in the digits.
TEST(ThaiBahtText, roundsLikeTheMoneyFormatOnDecimalHalves)
{
    struct Case {
        double amount;
        const char* digits;
        const char* words;
    };
    // Rounding the binary value as it stands would turn 1.005, held as 1.00499999..., into 1.00
    // instead of 1.01.
    const Case cases[] = {
        {2.675, "2.68", "สองบาทหกสิบแปดสตางค์"},
        {1.005, "1.01", "หนึ่งบาทหนึ่งสตางค์"},
        {1.015, "1.02", "หนึ่งบาทสองสตางค์"},
        {0.285, "0.29", "บาทยี่สิบเก้าสตางค์"},
        {1234.565, "1,234.57", "หนึ่งพันสองร้อยสามสิบสี่บาทห้าสิบเจ็ดสตางค์"},
    };
    for (const Case& c : cases) {
        // The leading comma in the format asks for thousands separators, as in 1,234.57.
        EXPECT_EQ(std::string(c.digits), formatNumber(QStringLiteral(",0.00"), c.amount).toStdString())
            << c.amount;
        EXPECT_EQ(std::string(c.words), ThaiBahtText(c.amount).toStdString()) << c.amount;
    }
}
