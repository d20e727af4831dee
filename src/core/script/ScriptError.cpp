/*
 * Builds the texts of script errors, putting the place before the message when it is known. what()
 * returns a pointer into what_, so ScriptError stores its full text there and has to rebuild it
 * when the position changes.
 */
#include "core/script/ScriptError.h"

namespace orvane::script {

namespace {
QString located(SourcePos pos, const QString& message)
{
    if (pos.line <= 0)
        return message;
    return QStringLiteral("%1:%2: %3").arg(pos.line).arg(pos.column).arg(message);
}

QString joined(const std::vector<Diagnostic>& diagnostics)
{
    QStringList lines;
    for (const Diagnostic& d : diagnostics)
        lines << d.text();
    return lines.join(QLatin1Char('\n'));
}
}  // namespace

ScriptError::ScriptError(const QString& message, const QString& className, SourcePos pos)
    : std::runtime_error(message.toStdString()), message_(message), className_(className), pos_(pos)
{
    what_ = text().toStdString();
}

void ScriptError::setPosIfUnknown(SourcePos pos)
{
    if (hasPos())
        return;
    pos_ = pos;
    what_ = text().toStdString();
}

QString ScriptError::text() const
{
    return located(pos_, message_);
}

QString Diagnostic::text() const
{
    return located(pos, message);
}

// The base class is initialised before the member, so joined() reads the list before it is moved
// away.
ScriptSyntaxError::ScriptSyntaxError(std::vector<Diagnostic> diagnostics)
    : std::runtime_error(joined(diagnostics).toStdString()), diagnostics_(std::move(diagnostics))
{}

QString ScriptSyntaxError::text() const
{
    return joined(diagnostics_);
}

ScriptStopped::ScriptStopped(std::uint64_t steps, SourcePos pos)
    : ScriptError(
          QStringLiteral("The script was stopped after %1 loop turns and calls: it seems to run for ever")
              .arg(steps),
          QStringLiteral("EScriptStopped"), pos)
{}

}  // namespace orvane::script
