#pragma once

#include <QString>

#include <vector>

namespace orvane::sql {

// Statement texts are written with double-quoted literals: every " becomes '
// and then every ^^ becomes ".
QString convertQuotes(QStringView text);

// A command (runs, gives no rows) when the trimmed, upper-cased text begins
// with UPDATE, DROP, CREATE, ALTER, DELETE or INSERT; anything else is a query.
bool isCommand(QStringView text);

// LIKE patterns that match the text as typed: \, % and _ in it are escaped
// with \, the default escape character of MySQL and PostgreSQL. Bind them as
// values: "col like ?".
QString likeContaining(QStringView text);
QString likeStartingWith(QStringView text);

// Offsets of the `?` placeholders that stand outside string literals, quoted
// identifiers and comments, in order.
std::vector<qsizetype> placeholderPositions(QStringView text);

}  // namespace orvane::sql
