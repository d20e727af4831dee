#pragma once

#include "core/util/DatePattern.h"

#include <QString>
#include <QVariant>

namespace orvane::reports {

// How a value is shown in a report:
// - numbers (and texts that read as numbers) with a number format of
//   sections "positive;negative;zero": 0 a digit always shown, # a digit shown
//   when significant, "." the decimal point, "," anywhere for thousands
//   separators, text in quotes and other characters copied. With no negative
//   section a minus sign is put before the number; ",0.00;-,0.00" shows
//   -1234.5 as -1,234.50.
// - dates and date-times (and "yyyy-mm-dd[ hh:nn:ss]" texts when the format is
//   a date format) through FormatThaiDate, so years are Buddhist-era:
//   "dd/mm/yyyy" gives 31/01/2567, "d mmmm yyyy" gives 31 มกราคม 2567.
// - with no format: numbers as they are, dates as d/m/yyyy (Buddhist era).
class DisplayFormat {
public:
    explicit DisplayFormat(DateFormatSettings dateSettings);

    QString format(const QVariant& value, const QString& format) const;

    static QString formatNumber(double value, const QString& format);
    static bool isNumberFormat(const QString& format);

private:
    DateFormatSettings dates_;
};

}  // namespace orvane::reports
