/*
 * Keeps the host's objects and functions in two hash tables keyed by lower-case name; the add
 * methods fold the case, while the lookups expect a key already folded.
 */
#include "core/script/HostRegistry.h"

namespace orvane::script {

void HostRegistry::addObject(const QString& name, Value object)
{
    objects_.insert(name.toLower(), std::move(object));
}

void HostRegistry::addFunction(HostFunction function)
{
    const QString key = function.name.toLower();
    // The key is taken beforehand because the move may empty function.name.
    functions_.insert(key, std::move(function));
}

void HostRegistry::addFunctions(const std::vector<HostFunction>& functions)
{
    for (const HostFunction& f : functions)
        addFunction(f);
}

// Null when the name is unknown. The pointer leads into the table, so it should not be kept across
// a later registration.
const Value* HostRegistry::object(const QString& key) const
{
    auto it = objects_.constFind(key);
    return it == objects_.constEnd() ? nullptr : &it.value();
}

const HostFunction* HostRegistry::function(const QString& key) const
{
    auto it = functions_.constFind(key);
    return it == functions_.constEnd() ? nullptr : &it.value();
}

}  // namespace orvane::script
