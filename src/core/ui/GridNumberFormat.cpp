/*
 * Turns a grid number into text through its FormatFloat pattern, or with up to 15 significant
 * digits without one.
 */
#include "core/ui/GridNumberFormat.h"

#include "core/util/NumberFormat.h"

namespace orvane {

GridNumberFormat::GridNumberFormat(const QString& pattern) : pattern_(pattern) {}

QString GridNumberFormat::format(double value) const
{
    return pattern_.isEmpty() ? QString::number(value, 'g', 15) : formatNumber(pattern_, value);
}

}  // namespace orvane
