#pragma once

#include <QString>

namespace orvane {

class RecordSet;

// The row text of a record set: one line per row, every value in column
// order trimmed of surrounding blanks and joined by "|", each line ended by
// CR LF. A record set without rows gives "".
QString rowText(const RecordSet& rows);

}  // namespace orvane
