/*
 * Looks up the names that the language itself supplies: find() searches the tables of built-in
 * routines, constant() the fixed values and then the exception classes. An unknown name gives null
 * or nullopt, on which the Resolver tries its next choice.
 */
#include "core/script/RuntimeLibrary.h"

#include "core/script/ExceptionObject.h"

#include <limits>

namespace orvane::script {

namespace {

struct NamedConstant {
    const char* name;
    qint64 value;
};

// The names are in lower case because constant() compares them exactly with the key.
constexpr NamedConstant kConstants[] = {
    {"maxint", std::numeric_limits<qint32>::max()},
    {"rfreplaceall", 1},
    {"rfignorecase", 2},
    {"locaseinsensitive", 1},
    {"lopartialkey", 2},
};

}  // namespace

namespace RuntimeLibrary {

const BuiltinRoutine* find(const QString& key)
{
    for (auto table :
         {stringRoutines(), conversionRoutines(), mathRoutines(), dateRoutines(), interactionRoutines()})
        for (const BuiltinRoutine& r : table)
            if (key == QLatin1String(r.name))
                return &r;
    return nullptr;
}

std::optional<Value> constant(const QString& key)
{
    if (key == QLatin1String("true"))
        return Value(true);
    if (key == QLatin1String("false"))
        return Value(false);
    for (const NamedConstant& c : kConstants)
        if (key == QLatin1String(c.name))
            return Value(c.value);
    // The name of an exception class is a constant too; each lookup creates a new ExceptionClass.
    const QString cls = ExceptionClass::known(key);
    if (!cls.isEmpty())
        return Value(std::make_shared<ExceptionClass>(cls));
    return std::nullopt;
}

}  // namespace RuntimeLibrary

}  // namespace orvane::script
