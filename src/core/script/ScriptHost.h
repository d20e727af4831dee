#pragma once

#include "core/script/Value.h"

#include <QString>

#include <optional>
#include <vector>

namespace orvane::script {

// The program's way out to whoever runs it. When a program names an
// identifier that is neither its own, nor the library's, nor one registered
// with the Interpreter, the interpreter asks here; nullopt means the host
// does not know the name either and the program stops with
// "Unknown identifier". Names arrive as written; matching them without regard
// to letter case is the host's job. Host errors may be thrown as any
// std::exception: the program sees them as exceptions with the same message.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // A bare name: an object, a value, or the result of a call without arguments.
    virtual std::optional<Value> resolve(const QString& name)
    {
        (void)name;
        return std::nullopt;
    }
    // A call with arguments.
    virtual std::optional<Value> callFunction(const QString& name, std::vector<Value>& args)
    {
        (void)name;
        (void)args;
        return std::nullopt;
    }
    // Output of WriteLn, one line per call.
    virtual void writeLine(const QString& text) { (void)text; }
};

}  // namespace orvane::script
