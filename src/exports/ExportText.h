#pragma once

#include <QString>
#include <QVariant>

namespace orvane {

class RecordSet;

// A value as the clearing-office files write it: null as "", numbers
// without exponent or trailing zeros ("12.5", "1000000"), dates as
// yyyy-MM-dd[ hh:mm:ss], text as it is.
QString exportValueText(const QVariant& value);

// The row text of a record set: one line per row, every value in column
// order trimmed of surrounding blanks and joined by "|", each line ended by
// CR LF. A record set without rows gives "".
QString rowText(const RecordSet& rows);

}  // namespace orvane
