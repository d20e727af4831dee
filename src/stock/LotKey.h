#pragma once

#include <QString>

namespace orvane {

// A lot known by its number is one key everywhere: the lot number with
// blanks trimmed at both ends, compared without regard to letter case.
// SQL compares `lotKeySql()` under the tables' case-insensitive collation;
// memory compares `lotKey()`. Both agree: "a1", " A1 " and "A1" are one lot.
QString lotKey(const QString& lotNo);

// The SQL expression of the key over a lot-number column.
QString lotKeySql(const QString& column = QStringLiteral("lot_no"));

}  // namespace orvane
