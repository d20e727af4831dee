/*
 * Turns a typed value into a whole number under a rule, and words the refusal for a line that
 * fails it.
 */
#include "stock/QuantityRule.h"

#include <cmath>
#include <limits>

namespace orvane {

std::optional<int> acceptedQuantity(const QVariant& value, QuantityRule rule)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number =
        value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    // 2.5 differs from its floor 2 and is refused, while 2.0 passes as 2. The upper bound is
    // tested before the cast because converting a larger double to int is undefined.
    if (!ok || !std::isfinite(number) || number != std::floor(number) ||
        number > std::numeric_limits<int>::max())
        return std::nullopt;
    const int whole = int(number);
    // A 0 is therefore refused for a line quantity but accepted as free goods or as a counted
    // balance.
    const int least = rule == QuantityRule::LineQuantity ? 1 : 0;
    if (whole < least)
        return std::nullopt;
    return whole;
}

QString quantityRefusal(int lineNumber, QuantityRule rule)
{
    switch (rule) {
        case QuantityRule::LineQuantity:
            return QStringLiteral("รายการที่ %1: จำนวนต้องเป็นจำนวนเต็มมากกว่า 0").arg(lineNumber);
        case QuantityRule::FreeQuantity:
            return QStringLiteral("รายการที่ %1: จำนวนแถมต้องเป็นจำนวนเต็ม 0 ขึ้นไป").arg(lineNumber);
        case QuantityRule::CountedTarget:
            return QStringLiteral("รายการที่ %1: ยอดที่นับได้ต้องเป็นจำนวนเต็ม 0 ขึ้นไป").arg(lineNumber);
    }
    return {};
}

}  // namespace orvane
