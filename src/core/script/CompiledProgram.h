#pragma once

#include "core/script/Code.h"

namespace orvane::script {

// A resolved program in its compiled form (Compiler), ready to run any
// number of times. It reads names and constants from the program's tree,
// which must outlive it.
class CompiledProgram {
public:
    // One run from the start. Run-time faults and uncaught `raise` leave as
    // ScriptError with the place in the program.
    void run(const HostRegistry& registry, RuntimeContext& context) const;

    std::vector<std::unique_ptr<CompiledRoutine>> routines;  // the program first
    ExprCodePtr entryCall;                                   // calls `main` when there is no main block
};

}  // namespace orvane::script
