#pragma once

#include <QString>

#include <vector>

namespace orvane {

// One piece of an SQL text as MySQL reads it.
struct SqlPiece {
    enum class Kind {
        Code,
        Literal,     // '...' or "..." (quotes included)
        QuotedName,  // `...` (back-quotes included)
        Comment      // -- and # to the end of the line (the line break excluded), /* ... */
    };
    Kind kind;
    qsizetype start;
    qsizetype end;  // exclusive
    QChar quote;    // of a Literal or QuotedName
};

// The pieces of `sql`, in order, covering every character. The one reading
// of quotes and comments that every splitter and binder of statements uses:
// "--" starts a comment only before a blank, a control character or the end
// (as in MySQL: "1--1" is arithmetic); "#" always does. Inside quotes a
// backslash escapes the next character (not in back-quotes) and a doubled
// quote stands for one. An unclosed quote or comment runs to the end.
std::vector<SqlPiece> scanSql(const QString& sql);

}  // namespace orvane
