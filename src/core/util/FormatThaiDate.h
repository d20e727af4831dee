#pragma once

#include "core/util/DatePattern.h"

#include <QDateTime>
#include <QString>

#include <stdexcept>

namespace orvane {

// A format that FormatThaiDate refuses; what() is the message the user sees:
// "Options not found for Format Thaidate function ! " and the format.
class UnsupportedThaiDateFormat : public std::runtime_error {
public:
    explicit UnsupportedThaiDateFormat(const QString& format);
};

// A date with its year in the Buddhist era (BE = Gregorian + 543; BE2 its
// last two digits). The format is first compared, exactly, with the keys of
// the table (e.g. "eeee"/"yyyy" give BE, "ee"/"yy" give BE2, "dd/mm/yyyy"
// gives dd/mm/BE); any other format has "yyyy" (or else "yy") replaced by the
// year and is applied as a date pattern (FormatDatePattern). A format that
// is no key but holds "ee" throws UnsupportedThaiDateFormat.
QString FormatThaiDate(const QString& format, const QDateTime& date,
                       const DateFormatSettings& settings = DateFormatSettings::system());

}  // namespace orvane
