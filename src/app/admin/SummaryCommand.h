#pragma once

#include "AdminCommand.h"

#include <utility>

namespace orvane::admin {

// summary online --department D --month BE-YYYY-MM [--item ICODE]
// [--begin-stock]: computes a unit's month summary on the data-centre server
// from its receipts and issues there and the dispensing of the settings
// file's HIS database, and saves it as the summary window does; prints the
// number of lines and the seconds taken. A locked month is refused (a
// scheduled month end never changes one). Data-centre options as in
// DwCommands.h.
//
// summary local --month BE-YYYY-MM: computes the local sub-stock's month
// summary from its receipts and the HIS dispensing of the settings file's
// database (--db NAME for another) and saves it as the summary editor does;
// a locked month is refused the same way.
int runSummary(const Args& args);

// "2567-02" as the BE year and month; UsageError otherwise.
std::pair<int, int> buddhistMonth(const std::string& text);

}  // namespace orvane::admin
