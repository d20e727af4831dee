/*
 * Builds the runnable form of a program in two passes: the first registers every routine that has
 * a body, the second compiles each into its registered place. A main block is compiled with the
 * program itself; without one, a call to the entry routine is added if there is one.
 */
#include "core/script/Compiler.h"

namespace orvane::script {

std::unique_ptr<CompiledProgram> Compiler::compile(const RoutineDecl& program)
{
    auto out = std::make_unique<CompiledProgram>();
    Compiler compiler;
    // Every routine gets its place first: calls may come before the callee.
    compiler.declare(program, *out);
    for (const auto& routine : out->routines)
        compiler.compileRoutine(*routine->decl);
    if (!program.body) {
        if (const RoutineDecl* main = entryPoint(program)) {
            // The entry call runs in the program's own frame, while level_ still holds the level
            // of the last routine compiled.
            compiler.level_ = 0;
            out->entryCall = compiler.routineCall(*main, {}, main->pos);
        }
    }
    return out;
}

void Compiler::declare(const RoutineDecl& routine, CompiledProgram& out)
{
    auto compiled = std::make_unique<CompiledRoutine>();
    compiled->decl = &routine;
    routines_.emplace(&routine, compiled.get());
    out.routines.push_back(std::move(compiled));
    // A nested routine without a body gets no place, and neither does anything declared inside it.
    for (const auto& nested : routine.routines)
        if (nested->body)
            declare(*nested, out);
}

void Compiler::compileRoutine(const RoutineDecl& routine)
{
    level_ = routine.level;
    CompiledRoutine& compiled = *routines_.at(&routine);
    for (const VarDecl* v : routine.initializers)
        compiled.initializers.push_back({v->slot, expr(*v->init), v->type.type, v->pos});
    compiled.body = routine.body ? stmts(routine.body->body) : stmts({});
}

}  // namespace orvane::script
