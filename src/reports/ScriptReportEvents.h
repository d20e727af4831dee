#pragma once

#include "reports/ReportEvents.h"

#include <QString>

#include <map>
#include <memory>

namespace orvane {
class UiServices;
}
namespace orvane::script {
class Interpreter;
}

namespace orvane::reports {

class ReportFunctions;

// Runs a template's event handlers in the script language. A handler is a
// procedure of the template's code; while it runs these names are there
// besides the report functions:
//   ReportValue(name)           a sum's or count's value, Page, Line, or a
//                               field of the band's pipeline
//   FieldValue(pipeline, field) a field of a pipeline's current row
//   GetText / SetText(s)        the element's text as it will print
//   SetVisible(b)               print (True) or leave out the band or element
//   SetValue(v)                 the value an OnCalculate handler gives
// Each call starts with fresh variables. Script errors propagate and stop the
// print. The functions and ui must outlive the object.
class ScriptReportEvents : public ReportEvents {
public:
    ScriptReportEvents(UiServices* ui, const ReportFunctions* functions);
    ~ScriptReportEvents() override;

    void loadCode(const QString& code) override;
    void run(const QString& procedure, ReportEventScope& scope) override;

private:
    script::Interpreter& interpreterFor(const QString& procedure);

    UiServices* ui_;
    const ReportFunctions* functions_;
    QString code_;
    ReportEventScope* scope_ = nullptr;
    std::map<QString, std::unique_ptr<script::Interpreter>> interpreters_;
};

}  // namespace orvane::reports
