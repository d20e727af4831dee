/*
 * Gives script objects their default behaviour, which is to refuse: a derived class overrides the
 * operations it supports, and the others throw a ScriptError that names the class and has no
 * position yet.
 */
#include "core/script/ScriptObject.h"

#include "core/script/ScriptError.h"

namespace orvane::script {

Value ScriptObject::get(const QString& name)
{
    // No return is needed, as unknownMember() always throws.
    unknownMember(name);
}

void ScriptObject::set(const QString& name, const Value&)
{
    unknownMember(name);
}

Value ScriptObject::call(const QString& name, std::vector<Value>&)
{
    unknownMember(name);
}

Value ScriptObject::getIndexed(const std::vector<Value>&)
{
    throw ScriptError(QStringLiteral("%1 has no default indexed property").arg(className()));
}

void ScriptObject::setIndexed(const std::vector<Value>&, const Value&)
{
    throw ScriptError(QStringLiteral("%1 has no default indexed property").arg(className()));
}

void ScriptObject::unknownMember(const QString& name) const
{
    throw ScriptError(QStringLiteral("%1 has no member '%2'").arg(className(), name));
}

}  // namespace orvane::script
