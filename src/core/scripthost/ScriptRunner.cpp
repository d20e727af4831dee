/*
 * Runs each program in an interpreter of its own, so variables start fresh, while the record set
 * objects refer to the runner's lasting state. Functions are registered again at the start of each
 * run, so those added later reach the next program only.
 */
#include "core/scripthost/ScriptRunner.h"

#include "core/script/Interpreter.h"
#include "core/scripthost/SharedRecordSetObject.h"
#include "core/util/UiServices.h"

namespace orvane {

ScriptRunner::ScriptRunner(DataSource& source, UiServices& ui, const StoredPasswordCipher* cipher)
    : context_{source, ui, state_, cipher}
{}

void ScriptRunner::run(const QString& program)
{
    script::Interpreter interpreter(&context_.ui, this);
    for (std::size_t i = 0; i < ScriptHostState::kRecordSetNames.size(); ++i)
        interpreter.registerObject(QLatin1String(ScriptHostState::kRecordSetNames[i]),
                                   std::make_shared<SharedRecordSetObject>(state_.recordSets[i]));
    // Added first, so that a host function of the same name wins.
    interpreter.registry().addFunctions(extraFunctions_);
    interpreter.registry().addFunctions(hostFunctions(context_));
    interpreter.execute(program);
}

bool ScriptRunner::runReportProgram(const QString& program)
{
    // The match needs the leading space and lower case: "procedure main;" runs, "procedure Main;"
    // is skipped without an error.
    if (!program.contains(QLatin1String(" main")))
        return false;
    run(program);
    return true;
}

void ScriptRunner::addFunctions(std::vector<script::HostFunction> functions)
{
    for (auto& f : functions)
        extraFunctions_.push_back(std::move(f));
}

void ScriptRunner::writeLine(const QString& text)
{
    // The interpreter was given this runner as its host, so program output arrives here.
    if (output_)
        output_(text);
    else
        context_.ui.message(text);
}

}  // namespace orvane
