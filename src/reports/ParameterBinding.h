#pragma once

#include "core/source/DataSource.h"
#include "reports/ParameterEntry.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace orvane::reports {

// A report statement with the values of its parameters in place.
struct BoundStatement {
    QString sql;
    SqlParams params;  // for the `?` placeholders of sql, in order
};

// Puts the values of a print into a stored report's SQL without letting a
// value change the statement's structure. Value i goes to entry i (missing
// values are empty). The text is taken with CR LF as one line break, so the
// offsets count a line break as one character. Each placeholder range:
// - inside a quoted literal ('...' or "..."): the whole literal becomes one
//   bound text, the literal's own text with the values in place of their
//   ranges ("%1%" with 25 binds '%25%');
// - elsewhere, a value that is a plain decimal number (-12, 3.5) or a list
//   of them separated by commas ("1,2,3" for an "in (...)") is written as
//   that number or list, an empty value leaves nothing, and any other value
//   is refused (UserError, kNotANumber) rather than changing the statement.
//   An entry of length 0 with an empty value therefore changes nothing:
//   reports use such entries to reach value 10.
// Quotes and comments are read as MySQL reads them (scanSql). The result is
// the same as the stored text with each range replaced by its value, as
// long as the values are what the placeholders stand for.
// Throws ReportError for a position outside the text, overlapping entries,
// and a range that cuts through a literal's quotes or a quoted identifier.
class ParameterBinding {
public:
    // %1: the entry's number, %2: the placeholder's text in the SQL, %3: the value.
    static const QString kNotANumber;

    static BoundStatement bind(const QString& sqltext, const std::vector<ParameterEntry>& entries,
                               const QStringList& values);
};

}  // namespace orvane::reports
