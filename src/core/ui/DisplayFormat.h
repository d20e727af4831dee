#pragma once

#include <QString>

namespace orvane {

// A number display format in the grids' notation: up to three sections
// "positive;negative;zero" separated by ';'. In a section, ',' asks for
// thousands separators, '0' after '.' a fixed decimal, '#' after '.' an
// optional one; any other character is shown as written (so "-,0.00" shows
// the minus sign itself). A negative value shown by the negative section is
// formatted without its own sign. Examples: ",0.00;-,0.00" shows 1234.5 as
// "1,234.50" and -3 as "-3.00"; ",0;-,0" shows 1234 as "1,234".
class DisplayFormat {
public:
    DisplayFormat() = default;
    explicit DisplayFormat(const QString& pattern);

    bool isEmpty() const { return pattern_.isEmpty(); }
    QString format(double value) const;

private:
    static QString formatSection(const QString& section, double value);

    QString pattern_;
};

}  // namespace orvane
