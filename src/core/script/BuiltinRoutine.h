#pragma once

#include "core/script/Value.h"

#include <vector>

namespace orvane {
class UiServices;
}

namespace orvane::script {

class ScriptHost;

// What a library routine may reach besides its arguments.
struct RuntimeContext {
    UiServices* ui = nullptr;    // null: messages are dropped
    ScriptHost* host = nullptr;  // null: output is dropped
};

// One routine of the run-time library. Arguments arrive evaluated; an
// argument in a var position (bit i of varParams for argument i) is written
// back to the caller's variable after the call. Errors throw ScriptError.
struct BuiltinRoutine {
    using Function = Value (*)(std::vector<Value>& args, RuntimeContext& context);
    const char* name;  // lower case
    int minArgs;
    int maxArgs;  // -1: any number
    unsigned varParams;
    Function function;
};

}  // namespace orvane::script
