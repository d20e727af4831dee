#pragma once

#include <QString>
#include <QVariant>

namespace orvane {

// A value as exported files write it: null as "", numbers without exponent
// or trailing zeros ("12.5", "1000000"), dates as yyyy-MM-dd[ hh:mm:ss],
// text as it is.
QString exportValueText(const QVariant& value);

}  // namespace orvane
