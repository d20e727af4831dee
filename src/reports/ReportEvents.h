#pragma once

#include <QString>
#include <QVariant>

namespace orvane::reports {

class ExpressionScope;

// What an event handler of the template's code sees and may change.
struct ReportEventScope {
    QString target;  // the band's or element's name
    bool visible = true;
    QString text;                           // an element's text as it will print
    QVariant value;                         // OnCalculate: the value the handler gives
    const ExpressionScope* data = nullptr;  // the current rows, sums and functions
};

// Runs the event handlers written in a template's code. The script host
// provides one; a print without it runs no handlers and prints the template
// as designed. Handlers are named procedures; loadCode() comes first, once
// per print. Errors propagate and stop the print.
class ReportEvents {
public:
    virtual ~ReportEvents() = default;
    virtual void loadCode(const QString& code) = 0;
    virtual void run(const QString& procedure, ReportEventScope& scope) = 0;
};

}  // namespace orvane::reports
