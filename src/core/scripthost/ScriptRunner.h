#pragma once

#include "core/script/ScriptHost.h"
#include "core/scripthost/HostFunctions.h"
#include "core/scripthost/ScriptHostState.h"

#include <functional>
#include <vector>

namespace orvane {

// Runs programs with the host functions and shared record sets answering
// their calls. One runner serves a whole run of the application: the record
// sets, FLastDataRequest and the globals keep their contents from program to
// program, while each program starts with fresh variables. The data source,
// UiServices and cipher (may be null) are borrowed.
class ScriptRunner : public script::ScriptHost {
public:
    ScriptRunner(DataSource& source, UiServices& ui, const StoredPasswordCipher* cipher = nullptr);

    // Loads and runs the program: ScriptSyntaxError when it does not read,
    // ScriptError when it stops with an error (both name line and column).
    void run(const QString& program);
    // A report's program runs only when its text contains " main"; true when
    // it ran.
    bool runReportProgram(const QString& program);

    // Functions offered to every later program besides the host functions
    // (e.g. the report functions); a host function of the same name wins.
    // What they refer to must outlive the runner's runs.
    void addFunctions(std::vector<script::HostFunction> functions);

    ScriptHostState& state() { return state_; }
    // The statement trace (the trace window while open; nullptr stops it).
    void setTraceSink(TraceSink* sink) { context_.trace = sink; }
    // Where WriteLn lines go; by default to the UiServices message box.
    void setOutput(std::function<void(const QString&)> output) { output_ = std::move(output); }

    void writeLine(const QString& text) override;

private:
    ScriptHostState state_;
    HostContext context_;
    std::function<void(const QString&)> output_;
    std::vector<script::HostFunction> extraFunctions_;
};

}  // namespace orvane
