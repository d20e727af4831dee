/*
 * Takes program text through lexer, parser, resolver and compiler, then runs the result against
 * the registered names. The stages share one diagnostics list, and a program is kept only if that
 * list stays empty.
 */
#include "core/script/Interpreter.h"

#include "core/script/Compiler.h"
#include "core/script/Lexer.h"
#include "core/script/Parser.h"
#include "core/script/Resolver.h"
#include "core/script/ScriptObject.h"

#include <algorithm>

namespace orvane::script {

Interpreter::Interpreter(UiServices* ui, ScriptHost* host) : ui_(ui), host_(host) {}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
Interpreter::~Interpreter() = default;

void Interpreter::registerObject(const QString& name, std::shared_ptr<ScriptObject> object)
{
    registry_.addObject(name, Value(std::move(object)));
}

void Interpreter::registerFunction(HostFunction function)
{
    registry_.addFunction(std::move(function));
}

void Interpreter::load(const QString& text)
{
    // Both are dropped first, so a failed load leaves nothing loaded rather than the old program.
    // compiled_ goes first because it reads program_.
    compiled_.reset();
    program_.reset();
    std::vector<Diagnostic> diagnostics;
    std::vector<Token> tokens = Lexer(text, diagnostics).tokenize();
    std::unique_ptr<RoutineDecl> program = Parser(std::move(tokens), diagnostics).parseProgram();
    // The parser runs even after lexer faults, to gather more of them, but names are resolved only
    // in a tree that was read without faults.
    if (diagnostics.empty())
        Resolver(diagnostics).resolveProgram(*program);
    if (!diagnostics.empty()) {
        // Lexer faults come before parser faults in the list, so it is put in text order; faults
        // at the same place keep the order they were found in.
        std::stable_sort(
            diagnostics.begin(), diagnostics.end(), [](const Diagnostic& a, const Diagnostic& b) {
                return a.pos.line != b.pos.line ? a.pos.line < b.pos.line : a.pos.column < b.pos.column;
            });
        throw ScriptSyntaxError(std::move(diagnostics));
    }
    compiled_ = Compiler::compile(*program);
    // Moving the pointer leaves the tree at its address, so what compiled_ refers to stays valid.
    program_ = std::move(program);
}

void Interpreter::run()
{
    if (!program_)
        throw ScriptError(QStringLiteral("No program loaded"));
    // Built anew for each run, so a changed step limit applies from the next run.
    RuntimeContext context{ui_, host_, stepLimit_};
    compiled_->run(registry_, context);
}

void Interpreter::execute(const QString& text)
{
    load(text);
    run();
}

}  // namespace orvane::script
