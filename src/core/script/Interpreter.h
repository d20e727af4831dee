#pragma once

#include "core/script/BuiltinRoutine.h"
#include "core/script/HostRegistry.h"

#include <QString>

#include <memory>

namespace orvane {
class UiServices;
}

namespace orvane::script {

struct RoutineDecl;
class CompiledProgram;
class ScriptObject;

// One interpreter of the Pascal-like script language (docs/formats/script.md).
// It holds one loaded program and the names its host registered; several
// interpreters may live side by side. The UiServices (ShowMessage,
// InputBox) and the ScriptHost (unknown names, WriteLn) are borrowed and
// must outlive the interpreter; either may be null.
class Interpreter {
public:
    explicit Interpreter(UiServices* ui = nullptr, ScriptHost* host = nullptr);
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    void registerObject(const QString& name, std::shared_ptr<ScriptObject> object);
    void registerFunction(HostFunction function);
    HostRegistry& registry() { return registry_; }

    // Reads the program text, replacing any program loaded before. Throws
    // ScriptSyntaxError with every fault found (line and column each).
    void load(const QString& text);
    bool isLoaded() const { return program_ != nullptr; }
    // Runs the loaded program from the start. A run-time error stops it and
    // leaves as ScriptError ("line:column: message").
    void run();
    // load() and run().
    void execute(const QString& text);
    // Loop turns and routine calls one run may take (kDefaultStepLimit).
    void setStepLimit(std::uint64_t steps) { stepLimit_ = steps; }

private:
    UiServices* ui_;
    ScriptHost* host_;
    HostRegistry registry_;
    std::unique_ptr<RoutineDecl> program_;
    std::unique_ptr<CompiledProgram> compiled_;  // reads program_
    std::uint64_t stepLimit_ = kDefaultStepLimit;
};

}  // namespace orvane::script
