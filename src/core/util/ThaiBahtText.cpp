#include "core/util/ThaiBahtText.h"

#include "core/util/NumberFormat.h"

#include <array>
#include <cmath>

namespace orvane {

namespace {

// The amount is written as 16 characters, right-aligned, two decimals, and
// read by position from the left (1..16): 14 is the decimal point, 15 and 16
// the satang, 13 down to 4 the baht digits from units to thousand-millions.
constexpr int kWidth = 16;

enum class Column { Units, Tens, Hundreds, Thousands, TenThousands, HundredThousands, Millions };

// The word of a digit 1..9 in a column; "หนึ่ง"/"เอ็ด" and "หนึ่งล้าน"/"เอ็ดล้าน"
// are chosen by the position rule below.
struct DigitWords {
    const char* units;
    const char* tens;
    const char* hundreds;
    const char* thousands;
    const char* tenThousands;
    const char* hundredThousands;
    const char* millions;
};

// clang-format off
constexpr std::array<DigitWords, 9> kWords = {{
    {"หนึ่ง", "สิบ",     "หนึ่งร้อย", "หนึ่งพัน", "หนึ่งหมื่น", "หนึ่งแสน", "หนึ่งล้าน"},
    {"สอง",  "ยี่สิบ",   "สองร้อย",  "สองพัน",  "สองหมื่น",  "สองแสน",  "สองล้าน"},
    {"สาม",  "สามสิบ",  "สามร้อย",  "สามพัน",  "สามหมื่น",  "สามแสน",  "สามล้าน"},
    {"สี่",    "สี่สิบ",    "สี่ร้อย",    "สี่พัน",    "สี่หมื่น",    "สี่แสน",    "สี่ล้าน"},
    {"ห้า",   "ห้าสิบ",   "ห้าร้อย",   "ห้าพัน",   "ห้าหมื่น",   "ห้าแสน",   "ห้าล้าน"},
    {"หก",   "หกสิบ",   "หกร้อย",   "หกพัน",   "หกหมื่น",   "หกแสน",   "หกล้าน"},
    {"เจ็ด",  "เจ็ดสิบ",  "เจ็ดร้อย",  "เจ็ดพัน",  "เจ็ดหมื่น",  "เจ็ดแสน",  "เจ็ดล้าน"},
    {"แปด",  "แปดสิบ",  "แปดร้อย",  "แปดพัน",  "แปดหมื่น",  "แปดแสน",  "แปดล้าน"},
    {"เก้า",  "เก้าสิบ",  "เก้าร้อย",  "เก้าพัน",  "เก้าหมื่น",  "เก้าแสน",  "เก้าล้าน"},
}};
// clang-format on

constexpr const char* kEt = "เอ็ด";            // a units 1 after a tens digit
constexpr const char* kEtMillion = "เอ็ดล้าน";  // a millions 1 after a ten-millions digit
constexpr const char* kMillion = "ล้าน";       // closes positions 4..6 when 7 holds no digit
constexpr const char* kBaht = "บาท";
constexpr const char* kSatang = "สตางค์";

struct Position {
    int position;
    Column column;
};

// Baht positions in reading order; the millions word follows position 6.
constexpr std::array<Position, 10> kBahtPositions = {{
    {4, Column::Thousands},
    {5, Column::Hundreds},
    {6, Column::Tens},
    {7, Column::Millions},
    {8, Column::HundredThousands},
    {9, Column::TenThousands},
    {10, Column::Thousands},
    {11, Column::Hundreds},
    {12, Column::Tens},
    {13, Column::Units},
}};

constexpr std::array<Position, 2> kSatangPositions = {{{15, Column::Tens}, {16, Column::Units}}};

const char* columnWord(const DigitWords& words, Column column)
{
    switch (column) {
        case Column::Units:
            return words.units;
        case Column::Tens:
            return words.tens;
        case Column::Hundreds:
            return words.hundreds;
        case Column::Thousands:
            return words.thousands;
        case Column::TenThousands:
            return words.tenThousands;
        case Column::HundredThousands:
            return words.hundredThousands;
        case Column::Millions:
            return words.millions;
    }
    return "";
}

class Field {
public:
    // Rounded on the decimal form, as the ",0.00" format rounds, so that the
    // words and the digits of one amount agree (2.675 -> 2.68).
    explicit Field(double amount)
    {
        const DecimalDigits d = roundedDigits(amount, 2);
        const QString text = d.whole + QLatin1Char('.') + d.fraction;
        text_ = text.size() >= kWidth ? text.right(kWidth) : QString(kWidth - text.size(), u' ') + text;
    }

    // 1..9, or 0 for a blank, "0" or any other character.
    int digit(int position) const
    {
        const QChar c = text_.at(position - 1);
        return c >= u'1' && c <= u'9' ? c.unicode() - u'0' : 0;
    }

    QString word(const Position& p) const
    {
        const int d = digit(p.position);
        if (d == 0)
            return {};
        if (d == 1 && p.column == Column::Units && digit(p.position - 1) != 0)
            return QString::fromUtf8(kEt);
        if (d == 1 && p.column == Column::Millions && digit(p.position - 1) != 0)
            return QString::fromUtf8(kEtMillion);
        return QString::fromUtf8(columnWord(kWords[d - 1], p.column));
    }

private:
    QString text_;
};

}  // namespace

QString ThaiBahtText(double amount)
{
    if (!std::isfinite(amount))
        return {};
    const Field field(amount);
    QString result;
    for (const Position& p : kBahtPositions) {
        result += field.word(p);
        if (p.position == 6 && field.digit(7) == 0 && (field.digit(4) || field.digit(5) || field.digit(6)))
            result += QString::fromUtf8(kMillion);
    }
    result += QString::fromUtf8(kBaht);
    QString satang;
    for (const Position& p : kSatangPositions)
        satang += field.word(p);
    if (!satang.isEmpty())
        result += satang + QString::fromUtf8(kSatang);
    return result;
}

}  // namespace orvane
