#pragma once

#include "core/script/Value.h"

#include <QString>

#include <vector>

namespace orvane::script {

// An object a program can use: `obj.Prop`, `obj.Prop := v`, `obj.Method(a, b)`,
// `obj[i]`. Member names arrive in lower case (the language ignores letter
// case). A member that takes no arguments may be read like a property
// (`fcds.Next`, `fcds.Eof`): get() answers for methods without arguments too.
// Unknown members and wrong arguments throw ScriptError; the interpreter adds
// the place in the program.
class ScriptObject {
public:
    virtual ~ScriptObject() = default;

    virtual QString className() const = 0;
    virtual Value get(const QString& name);
    virtual void set(const QString& name, const Value& value);
    virtual Value call(const QString& name, std::vector<Value>& args);
    // The default indexed property, `obj[index]`.
    virtual Value getIndexed(const std::vector<Value>& index);
    virtual void setIndexed(const std::vector<Value>& index, const Value& value);

protected:
    [[noreturn]] void unknownMember(const QString& name) const;
};

}  // namespace orvane::script
