#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace orvane {

// What a quantity typed by a user may be. Quantities are whole numbers of
// the item's sub unit.
enum class QuantityRule {
    LineQuantity,   // a document line's quantity: above 0
    FreeQuantity,   // free goods: 0 or more
    CountedTarget,  // an adjustment's counted balance: 0 or more
};

// The whole number a typed value holds, when it holds one that the rule
// allows; nothing otherwise (empty, fractional, text, or out of range).
std::optional<int> acceptedQuantity(const QVariant& value, QuantityRule rule);

// The Thai message that refuses line `lineNumber` (1-based) of a document.
QString quantityRefusal(int lineNumber, QuantityRule rule);

}  // namespace orvane
