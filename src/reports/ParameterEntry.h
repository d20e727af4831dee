#pragma once

#include <QString>

#include <vector>

namespace orvane::reports {

// One parameter entry of a stored report's `sqlparam`:
// "caption^start-length^value", entries joined by "|", at most ten.
struct ParameterEntry {
    QString raw;
    QString caption;
    QString position;  // "start-length": offset of the placeholder in sqltext (from 0) and its length
    QString value;     // the default value; the designer writes the placeholder's own text

    // Throws ReportError when the position is not two integers joined by "-".
    int start() const;
    int length() const;

    // Splits `sqlparam` with GetToken: entries 1 to 10, an entry that comes
    // back as " " skipped. The online print window instead trims each entry
    // and skips the empty ones (trimmed = true).
    static std::vector<ParameterEntry> parse(const QString& sqlparam, bool trimmed = false);
    // The entries joined back as `sqlparam` is stored.
    static QString join(const std::vector<ParameterEntry>& entries);
};

}  // namespace orvane::reports
