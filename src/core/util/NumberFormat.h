#pragma once

#include <QString>

namespace orvane {

// Numbers as text the way the Delphi run-time library writes them: decimal
// separator '.', thousands separator ','.

// The digits of |value| rounded half away from zero at `decimals` places,
// read from its 15 significant digits so that 2.675 rounds like the decimal
// text it is written as.
struct DecimalDigits {
    QString whole;     // at least one digit
    QString fraction;  // exactly `decimals` digits
    bool isZero() const
    {
        for (QChar c : whole + fraction)
            if (c != QLatin1Char('0'))
                return false;
        return true;
    }
};
DecimalDigits roundedDigits(double value, int decimals);

// "1234567" -> "1,234,567".
QString groupThousands(const QString& digits);

// A number by a FormatFloat pattern: up to three sections
// "positive;negative;zero" separated by ';'. In a section '0' is a digit
// always shown, '#' a digit shown when significant, '.' the decimal point,
// ',' (before the point) asks for thousands separators, text in quotes and
// other characters are copied. A negative value without a negative section
// gets a minus sign in front (none when it rounds to zero); the negative
// section formats the value without its sign. `pattern` is not empty.
QString formatNumber(const QString& pattern, double value);

}  // namespace orvane
