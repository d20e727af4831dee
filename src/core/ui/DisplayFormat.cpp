/*
 * Formats a number by a pattern, or with up to 15 significant digits when there is no pattern.
 */
#include "core/ui/DisplayFormat.h"

#include "core/util/NumberFormat.h"

namespace orvane {

DisplayFormat::DisplayFormat(const QString& pattern) : pattern_(pattern) {}

QString DisplayFormat::format(double value) const
{
    return pattern_.isEmpty() ? QString::number(value, 'g', 15) : formatNumber(pattern_, value);
}

}  // namespace orvane
