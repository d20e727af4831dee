#pragma once

#include <QByteArray>
#include <QString>

#include <cmath>

namespace orvane::reports::pdf {

// Numbers and strings as PDF writes them. Page content holds tens of
// thousands of numbers, so these append to the caller's buffer without the
// locale and formatting machinery of QByteArray::number.

// `value` with at most two decimals, no exponent and no trailing zeros.
inline void appendNumber(QByteArray& out, double value)
{
    long long n = std::llround(value * 100);
    char buf[32];
    int len = 0;
    if (n < 0) {
        buf[len++] = '-';
        n = -n;
    }
    long long whole = n / 100;
    const int fraction = int(n % 100);
    char digits[24];
    int count = 0;
    do {
        digits[count++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    while (count > 0) {
        buf[len++] = digits[--count];
    }
    if (fraction != 0) {
        buf[len++] = '.';
        buf[len++] = char('0' + fraction / 10);
        if (fraction % 10 != 0) {
            buf[len++] = char('0' + fraction % 10);
        }
    }
    out.append(buf, len);
}

inline void appendInteger(QByteArray& out, long long value)
{
    appendNumber(out, double(value));
}

// Four hexadecimal digits: a glyph id or a UTF-16 code unit.
inline void appendHex4(QByteArray& out, unsigned value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const char digits[4] = {kHex[(value >> 12) & 15], kHex[(value >> 8) & 15], kHex[(value >> 4) & 15],
                            kHex[value & 15]};
    out.append(digits, 4);
}

// A text string in UTF-16BE with its byte-order mark: <FEFF...>.
inline QByteArray textString(const QString& text)
{
    QByteArray out("<FEFF");
    for (const QChar c : text) {
        appendHex4(out, c.unicode());
    }
    out += '>';
    return out;
}

// A name object's characters: letters and digits kept, anything else dropped.
inline QByteArray nameToken(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        if (c.unicode() < 128 && c.isLetterOrNumber()) {
            out += char(c.unicode());
        }
    }
    return out;
}

}  // namespace orvane::reports::pdf
