#pragma once

#include <QStringList>

namespace orvane {

// What the session remembers of the statements it sent, in memory for the
// run only: the last three texts (newest first) and the data-changing ones.
// Texts are recorded as written, with `?` placeholders, never with the values
// bound to them (those may be passwords).
class StatementLog {
public:
    // The data-changing list keeps at most this many lines, dropping the
    // oldest, so that a long run does not grow without bound.
    static constexpr int kMaxDataChanging = 10000;

    void record(const QString& text);

    // Up to three texts, newest first.
    const QStringList& recent() const { return recent_; }
    // Trimmed, upper-cased INSERT/UPDATE/DELETE/ALTER/TRUNCATE statements,
    // oldest first; statements naming " `replicate_log` " are left out.
    const QStringList& dataChanging() const { return dataChanging_; }

private:
    QStringList recent_;
    QStringList dataChanging_;
};

}  // namespace orvane
