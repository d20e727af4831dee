#pragma once

#include <QString>

namespace orvane {

// A number display format of the grids: a FormatFloat pattern
// (core/util/NumberFormat.h), e.g. ",0.00;-,0.00" shows 1234.5 as "1,234.50"
// and -3 as "-3.00"; ",0;-,0" shows 1234 as "1,234". No pattern: the value
// as it reads.
class GridNumberFormat {
public:
    GridNumberFormat() = default;
    explicit GridNumberFormat(const QString& pattern);

    bool isEmpty() const { return pattern_.isEmpty(); }
    QString format(double value) const;

private:
    QString pattern_;
};

}  // namespace orvane
