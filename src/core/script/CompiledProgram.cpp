/*
 * Runs a compiled program by giving its outermost routine a frame, initialising that frame, then
 * executing the main block or, without one, the prepared entry call.
 */
#include "core/script/CompiledProgram.h"

namespace orvane::script {

void CompiledProgram::run(const HostRegistry& registry, RuntimeContext& context) const
{
    const CompiledRoutine& program = *routines.front();
    Run state(registry, context);
    FrameCells cells(state.stack, std::size_t(program.decl->slotCount));
    Frame frame{cells.values, nullptr, nullptr};
    program.initFrame(state, frame);
    if (program.decl->body)
        program.body->exec(state, frame);
    else if (entryCall)
        entryCall->eval(state, frame);
}

}  // namespace orvane::script
