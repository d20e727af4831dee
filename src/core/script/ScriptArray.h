#pragma once

#include "core/script/ScriptObject.h"

#include <vector>

namespace orvane::script {

// An array value: elements indexed from `low` (0 for `array of T`). Arrays
// are shared by assignment, as Delphi's dynamic arrays are; a fixed-bound
// variable gets a fresh one each time its routine is entered.
class ScriptArray : public ScriptObject {
public:
    ScriptArray(qint64 low, std::size_t size, Value::Type element);

    QString className() const override { return QStringLiteral("Array"); }
    Value getIndexed(const std::vector<Value>& index) override;
    void setIndexed(const std::vector<Value>& index, const Value& value) override;

    qint64 low() const { return low_; }
    qint64 high() const { return low_ + qint64(items_.size()) - 1; }
    std::size_t size() const { return items_.size(); }
    void resize(std::size_t size);
    std::vector<Value>& items() { return items_; }

private:
    Value& at(const std::vector<Value>& index);

    qint64 low_;
    Value::Type element_;
    std::vector<Value> items_;
};

// The value a fresh variable of a type starts with.
Value defaultValue(Value::Type type);

}  // namespace orvane::script
