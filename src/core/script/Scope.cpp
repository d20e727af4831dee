/*
 * Resolves names by walking from a scope to its parents, and hands out frame slots from a counter
 * in the routine, so scopes sharing a routine never share a slot.
 */
#include "core/script/Scope.h"

namespace orvane::script {

bool Scope::declare(const QString& key, const Symbol& symbol)
{
    if (symbols_.contains(key))
        return false;
    symbols_.insert(key, symbol);
    return true;
}

const Scope::Symbol* Scope::find(const QString& key) const
{
    for (const Scope* s = this; s; s = s->parent_)
        if (const Symbol* found = s->findLocal(key))
            return found;
    return nullptr;
}

const Scope::Symbol* Scope::findLocal(const QString& key) const
{
    auto it = symbols_.constFind(key);
    // The pointer leads into the hash, so use it before symbols_ changes again.
    return it == symbols_.constEnd() ? nullptr : &it.value();
}

VarRef Scope::allocate(Value::Type type)
{
    VarRef ref;
    ref.level = routine_.level;
    // slotTypes must grow together with slotCount, as a slot's number is its index there.
    ref.slot = routine_.slotCount++;
    ref.type = type;
    routine_.slotTypes.push_back(type);
    return ref;
}

}  // namespace orvane::script
