/*
 * Gives programs their exception values and classes. A fixed table of names and parents answers
 * which class names exist and which handlers catch what. ExceptionClass builds ExceptionObject
 * instances through its create calls, and the object then carries its class name and a message the
 * program may change. Member names are compared with lower-case literals, so callers must pass
 * them already in lower case.
 */
#include "core/script/ExceptionObject.h"

#include "core/script/NumberText.h"
#include "core/script/ScriptArray.h"
#include "core/script/ScriptError.h"

namespace orvane::script {

namespace {

struct ClassRow {
    const char* name;
    // Null for the root. Any other parent must have its own row, since catches() climbs by name,
    // and the links must not form a loop or that climb would not end.
    const char* parent;
};

// The built-in exception classes and what each one is a kind of.
constexpr ClassRow kClasses[] = {
    {"Exception", nullptr},
    {"EAbort", "Exception"},
    {"EConvertError", "Exception"},
    {"EVariantError", "Exception"},
    {"EVariantTypeCastError", "EVariantError"},
    {"EMathError", "Exception"},
    {"EZeroDivide", "EMathError"},
    {"EInvalidOp", "EMathError"},
    {"EOverflow", "EMathError"},
    {"EIntError", "Exception"},
    {"EDivByZero", "EIntError"},
    {"ERangeError", "EIntError"},
    {"EIntOverflow", "EIntError"},
    {"EStackOverflow", "Exception"},
    {"EAccessViolation", "Exception"},
    {"EDatabaseError", "Exception"},
    {"EScriptError", "Exception"},
};

// Linear search that ignores letter case; null means the name is not in the table.
const ClassRow* row(const QString& name)
{
    for (const ClassRow& r : kClasses)
        if (name.compare(QLatin1String(r.name), Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

}  // namespace

Value ExceptionObject::get(const QString& name)
{
    if (name == QLatin1String("message"))
        return Value(message_);
    if (name == QLatin1String("classname"))
        return Value(className_);
    // get() has no value to return here, so unknownMember() must leave by throwing.
    unknownMember(name);
}

void ExceptionObject::set(const QString& name, const Value& value)
{
    if (name != QLatin1String("message"))
        unknownMember(name);
    message_ = value.toString();
}

Value ExceptionClass::call(const QString& name, std::vector<Value>& args)
{
    if (name == QLatin1String("create") && args.size() == 1)
        return Value(std::make_shared<ExceptionObject>(name_, args[0].toString()));
    // The second argument may be an array of items or one bare value, which is treated as a list
    // of one.
    if (name == QLatin1String("createfmt") && args.size() == 2) {
        std::vector<Value> items;
        if (ScriptArray* array = args[1].array())
            items = array->items();
        else
            items.push_back(args[1]);
        return Value(std::make_shared<ExceptionObject>(name_, formatArgs(args[0].toString(), items)));
    }
    throw ScriptError(QStringLiteral("Wrong arguments for %1.%2").arg(name_, name));
}

Value ExceptionClass::get(const QString& name)
{
    if (name == QLatin1String("classname"))
        return Value(name_);
    // Every other name is tried as a call with no arguments. Both create forms need some, so this
    // ends in the error thrown by call().
    std::vector<Value> none;
    return call(name, none);
}

QString ExceptionClass::known(const QString& key)
{
    // Returns the table's spelling, so "edivbyzero" gives "EDivByZero".
    const ClassRow* r = row(key);
    return r ? QLatin1String(r->name) : QString();
}

bool ExceptionClass::catches(const QString& handled, const QString& actual)
{
    // Answered before the walk so that `on Exception` also catches classes that have no row.
    if (handled.compare(QLatin1String("Exception"), Qt::CaseInsensitive) == 0)
        return true;
    // Climbs from the actual class to the root. With EMathError handled and EZeroDivide raised,
    // the second turn matches; with EIntError handled, the walk passes EMathError and Exception
    // and then fails. A class without a row can match only its own name.
    for (QString cls = actual; !cls.isEmpty();) {
        if (cls.compare(handled, Qt::CaseInsensitive) == 0)
            return true;
        const ClassRow* r = row(cls);
        cls = r && r->parent ? QLatin1String(r->parent) : QString();
    }
    return false;
}

}  // namespace orvane::script
