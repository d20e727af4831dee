/*
 * Runs the event handlers of a template's code. run fetches the interpreter for a procedure, which
 * is built at first use and kept, points scope_ at the caller's scope and starts it; the host
 * functions registered there read and change that scope. loadCode has to come first, since an
 * interpreter is built from the code held at that moment.
 */
#include "reports/ScriptReportEvents.h"

#include "core/script/Interpreter.h"
#include "core/script/Value.h"
#include "core/scripthost/VariantConversion.h"
#include "reports/ReportExpression.h"
#include "reports/ReportScriptFunctions.h"

namespace orvane::reports {

using script::Value;

ScriptReportEvents::ScriptReportEvents(UiServices* ui, const ReportFunctions* functions)
    : ui_(ui), functions_(functions)
{}

ScriptReportEvents::~ScriptReportEvents() = default;

void ScriptReportEvents::loadCode(const QString& code)
{
    code_ = code;
    // The kept interpreters were loaded with the old code, so they must go. None of them may be
    // running now, as this deletes them.
    interpreters_.clear();
}

script::Interpreter& ScriptReportEvents::interpreterFor(const QString& procedure)
{
    // Lower case makes "OnPrint" and "onprint" share one interpreter.
    auto& slot = interpreters_[procedure.toLower()];
    if (slot) {
        return *slot;
    }
    slot = std::make_unique<script::Interpreter>(ui_);
    script::Interpreter& in = *slot;
    // scope_ is read when a host function is called, not when it is registered, so a kept
    // interpreter works on the scope of the current run. The host functions capture these helpers
    // by value because they outlive this method.
    auto scope = [this]() -> ReportEventScope& { return *scope_; };
    auto need = [](std::vector<Value>& a, std::size_t i) { return i < a.size() ? a[i] : Value(); };
    in.registerFunction({QStringLiteral("ReportValue"), 1, 1, [scope, need](std::vector<Value>& a) {
                             const auto v =
                                 scope().data ? scope().data->name(need(a, 0).toString()) : std::nullopt;
                             return script::fromVariant(v.value_or(QVariant()));
                         }});
    in.registerFunction({QStringLiteral("FieldValue"), 2, 2, [scope, need](std::vector<Value>& a) {
                             const auto v = scope().data ? scope().data->field(need(a, 0).toString(),
                                                                               need(a, 1).toString())
                                                         : std::nullopt;
                             return script::fromVariant(v.value_or(QVariant()));
                         }});
    in.registerFunction(
        {QStringLiteral("GetText"), 0, 0, [scope](std::vector<Value>&) { return Value(scope().text); }});
    in.registerFunction({QStringLiteral("SetText"), 1, 1, [scope](std::vector<Value>& a) {
                             scope().text = a[0].toString();
                             return Value();
                         }});
    in.registerFunction({QStringLiteral("SetVisible"), 1, 1, [scope](std::vector<Value>& a) {
                             scope().visible = a[0].toBoolean();
                             return Value();
                         }});
    in.registerFunction({QStringLiteral("SetValue"), 1, 1, [scope](std::vector<Value>& a) {
                             scope().value = fromScriptValue(a[0]);
                             return Value();
                         }});
    if (functions_) {
        in.registry().addFunctions(reportHostFunctions(*functions_));
    }
    // Adds a main block that calls the procedure by name without arguments, so running the program
    // runs that one handler. The first newline keeps "begin" off the code's last line.
    in.load(code_ + QStringLiteral("\nbegin\n  ") + procedure + QStringLiteral(";\nend.\n"));
    return in;
}

void ScriptReportEvents::run(const QString& procedure, ReportEventScope& scope)
{
    script::Interpreter& in = interpreterFor(procedure);
    scope_ = &scope;
    in.run();
    scope_ = nullptr;
}

}  // namespace orvane::reports
