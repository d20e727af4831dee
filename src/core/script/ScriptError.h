#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace orvane::script {

// A place in the program text; line and column count from 1, 0 means unknown.
struct SourcePos {
    int line = 0;
    int column = 0;
};

// A run-time error of a script: raised by the program (`raise`), by a library
// routine, by an object or by the host. It carries the exception class a
// program can test with `on E: EConvertError do`, the message (E.Message) and
// the place where it happened. what() is "line:column: message".
class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const QString& message, const QString& className = QStringLiteral("Exception"),
                         SourcePos pos = {});

    const QString& message() const { return message_; }
    const QString& className() const { return className_; }
    SourcePos pos() const { return pos_; }
    bool hasPos() const { return pos_.line > 0; }
    // Set once: the innermost place that knows its position wins.
    void setPosIfUnknown(SourcePos pos);
    // "line:column: message", or the message alone when the place is unknown.
    QString text() const;
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    QString className_;
    SourcePos pos_;
    std::string what_;
};

// The run took more steps (loop turns and routine calls) than its limit: it
// is stopped, and no `except` of the program can catch it.
class ScriptStopped : public ScriptError {
public:
    ScriptStopped(std::uint64_t steps, SourcePos pos);
};

// One fault found while reading the program text.
struct Diagnostic {
    SourcePos pos;
    QString message;
    QString text() const;  // "line:column: message"
};

// The program text has faults: every one found, in order of position.
class ScriptSyntaxError : public std::runtime_error {
public:
    explicit ScriptSyntaxError(std::vector<Diagnostic> diagnostics);
    const std::vector<Diagnostic>& diagnostics() const { return diagnostics_; }
    QString text() const;  // one fault per line

private:
    std::vector<Diagnostic> diagnostics_;
};

}  // namespace orvane::script
