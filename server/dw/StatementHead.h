#pragma once

#include <QString>

#include <optional>

namespace orvane::dw {

// How a statement begins, as the database will read it: leading blanks and
// comments ("/* */", "-- ", "#") are skipped, while executable comments
// ("/*!50000 ...*/", "/*M!...*/"), which MariaDB runs, are read as code.

// The first word, upper-cased; "" when there is none.
QString firstKeyword(QStringView sql);

// A plain read: SELECT, SHOW, DESCRIBE/DESC or EXPLAIN without INTO (which
// writes a file or a variable). Everything else is audited.
bool isPlainRead(QStringView sql);

// The database a USE statement chooses (back-quotes removed); nullopt for
// any other statement.
std::optional<QString> usedDatabase(QStringView sql);

}  // namespace orvane::dw
