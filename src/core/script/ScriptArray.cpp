/*
 * Keeps the elements of a script array and maps a program's index to a place in the vector. Reads
 * and writes both pass through at(), which checks the index, and writes also convert the value to
 * the element type.
 */
#include "core/script/ScriptArray.h"

#include "core/script/ScriptError.h"

namespace orvane::script {

Value defaultValue(Value::Type type)
{
    switch (type) {
        case Value::Type::Integer:
            return Value(qint64(0));
        case Value::Type::Float:
            return Value(0.0);
        case Value::Type::String:
            return Value(QString());
        case Value::Type::Boolean:
            return Value(false);
        case Value::Type::DateTime:
            return Value::dateTime(0);
        case Value::Type::Array:
            return Value(std::make_shared<ScriptArray>(0, 0, Value::Type::Empty));
        default:
            return Value();
    }
}

ScriptArray::ScriptArray(qint64 low, std::size_t size, Value::Type element) : low_(low), element_(element)
{
    resize(size);
}

void ScriptArray::resize(std::size_t size)
{
    if (size < items_.size()) {
        items_.resize(size);
        return;
    }
    items_.reserve(size);
    // Each new element gets its own defaultValue() call; one repeated value would make the
    // elements of an array of arrays share a single inner array.
    while (items_.size() < size)
        items_.push_back(defaultValue(element_));
}

Value& ScriptArray::at(const std::vector<Value>& index)
{
    if (index.size() != 1)
        throw ScriptError(QStringLiteral("Arrays take one index"));
    const qint64 i = index[0].toInteger();
    // With low_ 3 and four items the range is 3 to 6, and index 5 is slot 2. An empty array has
    // high() just below low_, so no index passes.
    if (i < low_ || i > high())
        throw ScriptError(QStringLiteral("Range check error"), QStringLiteral("ERangeError"));
    return items_[std::size_t(i - low_)];
}

Value ScriptArray::getIndexed(const std::vector<Value>& index)
{
    return at(index);
}

void ScriptArray::setIndexed(const std::vector<Value>& index, const Value& value)
{
    at(index) = value.coerce(element_);
}

}  // namespace orvane::script
