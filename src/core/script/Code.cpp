/*
 * Out-of-line helpers that compiled expressions and calls share at run time: testing conditions,
 * reaching the object behind a value, evaluating argument lists, and building a new frame's arrays
 * and initialized variables. Faults found here are thrown as ScriptErrors with a source position.
 */
#include "core/script/Code.h"

#include "core/script/ScriptArray.h"
#include "core/script/ScriptObject.h"

namespace orvane::script {

bool ExprCode::condition(Run& run, Frame& frame) const
{
    Value temp;
    const Value& c = operand(run, frame, temp);
    // A Boolean is read directly; other values are converted, and a failed conversion gets this
    // expression's position.
    return c.isBoolean() ? c.boolean() : located(pos, [&] { return c.toBoolean(); });
}

ScriptObject& objectOf(const Value& value, SourcePos pos)
{
    if ((value.isObject() || value.isArray()) && value.object())
        return *value.object();
    if (value.isNull() || value.isEmpty())
        throw ScriptError(QStringLiteral("Object reference is nil"), QStringLiteral("EAccessViolation"), pos);
    throw ScriptError(QStringLiteral("%1 is not an object").arg(value.typeName()),
                      QStringLiteral("Exception"), pos);
}

std::vector<Value> evalAll(const std::vector<ExprCodePtr>& codes, Run& run, Frame& frame)
{
    std::vector<Value> values;
    values.reserve(codes.size());
    for (const ExprCodePtr& c : codes)
        values.push_back(c->eval(run, frame));
    return values;
}

void CompiledRoutine::buildValues(Run& run, Frame& frame) const
{
    for (int slot : decl->dynamicArrays)
        frame.cells[slot] = defaultValue(Value::Type::Array);
    // Both bounds count: array[1..5] gets 5 elements.
    for (const VarDecl* array : decl->arrays)
        frame.cells[array->slot] = Value(std::make_shared<ScriptArray>(
            array->type.low, std::size_t(array->type.high - array->type.low + 1), array->type.element));
    // Runs last, so an initializer can read the arrays built above and the values set by earlier
    // ones.
    for (const Initializer& i : initializers)
        frame.cells[i.slot] = located(i.pos, [&] { return i.value->eval(run, frame).coerce(i.type); });
}

}  // namespace orvane::script
