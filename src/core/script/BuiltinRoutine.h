#pragma once

#include <cstdint>

#include "core/script/Value.h"

#include <vector>

namespace orvane {
class UiServices;
}

namespace orvane::script {

class ScriptHost;

// What a library routine may reach besides its arguments.
// A report's program or a library script is run by every client that opens
// it: one that loops for ever must stop with a message, not freeze them all.
// Some seconds of work; no real script comes near it.
inline constexpr std::uint64_t kDefaultStepLimit = 200'000'000;

struct RuntimeContext {
    UiServices* ui = nullptr;    // null: messages are dropped
    ScriptHost* host = nullptr;  // null: output is dropped
    // Loop turns and routine calls a run may take before it is stopped.
    std::uint64_t stepLimit = kDefaultStepLimit;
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
