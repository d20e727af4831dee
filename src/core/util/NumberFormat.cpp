/*
 * Formats a number by working on its decimal text instead of on binary fractions. The pattern is
 * cut into sections, the value's sign picks one, and a single pass over that section collects its
 * literals and digit counts. Rounding then supplies the digits, which are trimmed, padded and
 * grouped to fit those counts.
 */
#include "core/util/NumberFormat.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// A ";" inside quotes does not divide. The quotes stay in the text because formatSection needs
// them to tell literals from digit places. There is at least one section, even for an empty
// format.
QStringList splitSections(const QString& format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

// Literals before the first digit place or point go in front of the number, later ones behind it.
QString formatSection(const QString& section, double value, bool withSign)
{
    QString prefix, suffix;
    bool seenDigit = false, inFraction = false, thousands = false;
    int intDigits = 0, minInt = 0, minDec = 0, maxDec = 0;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = section.indexOf(c, i + 1);
            const QString literal = section.mid(i + 1, end < 0 ? -1 : end - i - 1);
            (seenDigit ? suffix : prefix) += literal;
            i = end < 0 ? section.size() : end;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            seenDigit = true;
            if (inFraction) {
                ++maxDec;
                // The last "0" after the point sets the minimum: "0.0##" shows one to three
                // decimals.
                if (c == QLatin1Char('0'))
                    minDec = maxDec;
            } else {
                ++intDigits;
                // From the first "0" on, each place counts as required, "#" included: "#,##0"
                // needs one digit, "0##" three.
                if (c == QLatin1Char('0') && minInt == 0)
                    minInt = 1;
                else if (minInt > 0)
                    ++minInt;
            }
        } else if (c == QLatin1Char('.') && !inFraction) {
            inFraction = true;
            seenDigit = true;
        } else if (c == QLatin1Char(',') && !inFraction) {
            thousands = true;
        } else {
            (seenDigit ? suffix : prefix) += c;
        }
    }
    // A section of literals only shows its text without the number.
    if (!seenDigit)
        return prefix + suffix;
    DecimalDigits d = roundedDigits(value, maxDec);
    QString fraction = d.fraction;
    while (fraction.size() > minDec && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString whole = d.whole;
    // With "#.##", 0.5 becomes ".5".
    if (whole == QLatin1String("0") && minInt == 0)
        whole.clear();
    if (whole.size() < minInt)
        whole = QString(minInt - whole.size(), QLatin1Char('0')) + whole;
    // Grouping follows the padding so that added zeros are grouped too: 12 with "0,000" gives
    // "0,012".
    if (thousands)
        whole = groupThousands(whole);
    QString number = whole;
    if (!fraction.isEmpty())
        number += QLatin1Char('.') + fraction;
    // The sign is judged on the rounded digits, so -0.004 with "0.00" gives "0.00".
    const bool negative = withSign && value < 0 && !d.isZero();
    return (negative ? QStringLiteral("-") : QString()) + prefix + number + suffix;
}

}  // namespace

// The value must be finite, as the exponent is read from the text. For 2.675 at two decimals the
// digits are 2675 and zeros, with the point after the first; the fourth digit, 5, rounds 267 up to
// 268, giving "2" and "68".
DecimalDigits roundedDigits(double value, int decimals)
{
    const QString e = QString::number(std::fabs(value), 'e', 14);  // d.ddddddddddddddde+XX
    const int ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(1) + e.mid(2, ePos - 2);
    int exponent = e.mid(ePos + 1).toInt();
    // digits represent 0.d1d2... * 10^(exponent + 1)
    int pointAt = exponent + 1;  // digits before the decimal point
    // Zeros are put in front for small values: 0.004 has its point at -2, so two zeros are added
    // and the point moves to 0.
    if (pointAt < 0) {
        digits = QString(-pointAt, QLatin1Char('0')) + digits;
        pointAt = 0;
    }
    int keep = pointAt + decimals;
    if (keep < digits.size()) {
        const bool up = keep >= 0 && digits.at(keep) >= QLatin1Char('5');
        digits.truncate(std::max(keep, 0));
        if (up) {
            // Nines turn to zeros as the carry moves left. 9.996 at two decimals becomes 000, then
            // 1000 with the point one place further on: "10" and "00".
            int i = digits.size() - 1;
            while (i >= 0 && digits.at(i) == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
                --i;
            }
            if (i >= 0) {
                digits[i] = QChar(digits.at(i).unicode() + 1);
            } else {
                digits.prepend(QLatin1Char('1'));
                ++pointAt;
                ++keep;
            }
        }
    }
    // Large values have more places than the 15 digits read; zeros fill the rest.
    if (digits.size() < keep)
        digits += QString(keep - digits.size(), QLatin1Char('0'));
    DecimalDigits d;
    d.whole = digits.left(pointAt);
    d.fraction = digits.mid(pointAt, decimals);
    while (d.whole.size() > 1 && d.whole.at(0) == QLatin1Char('0'))
        d.whole.remove(0, 1);
    if (d.whole.isEmpty())
        d.whole = QStringLiteral("0");
    return d;
}

// A comma goes wherever the digits left are a multiple of three, so the text must hold digits
// only, without a sign.
QString groupThousands(const QString& whole)
{
    QString out;
    const int n = whole.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += whole.at(i);
    }
    return out;
}

QString formatNumber(const QString& pattern, double value)
{
    const QStringList sections = splitSections(pattern);
    // The section brings its own sign: -5 with "0;(0)" gives "(5)". An empty section falls through
    // to the first one.
    if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty())
        return formatSection(sections.at(1), -value, false);
    // This tests the value before rounding, so 0.001 does not use the zero section even if it
    // shows as "0.00".
    if (value == 0 && sections.size() >= 3 && !sections.at(2).isEmpty())
        return formatSection(sections.at(2), value, false);
    return formatSection(sections.at(0), value, true);
}

}  // namespace orvane
