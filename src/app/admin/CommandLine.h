#pragma once

#include "AdminCommand.h"

#include <QStringList>

#include <optional>
#include <stdexcept>
#include <string>

namespace orvane::admin {

// The arguments do not fit the command: main() prints the command's usage
// line from the command table (the one place it is written) and exits 2.
class UsageError : public std::invalid_argument {
public:
    explicit UsageError(const std::string& why = "wrong arguments") : std::invalid_argument(why) {}
};

// Options are "--NAME VALUE" or the flag "--NAME", anywhere among the
// arguments; each take… takes what it reads out of args, so that what is
// left are the positional arguments.

// The value of "--NAME VALUE"; empty when absent. UsageError when the value
// is missing.
std::string takeOption(Args& args, const std::string& name);
// Every value of a repeated "--NAME VALUE", in order.
QStringList takeOptions(Args& args, const std::string& name);
// "--NAME"; true when present.
bool takeFlag(Args& args, const std::string& name);
// The whole number of "--NAME N"; nullopt when absent. UsageError naming
// the option when N is not a whole number ("12x", "1.5", "").
std::optional<qint64> takeWholeNumber(Args& args, const std::string& name);

// `text` as a whole number; UsageError naming `what` when it is not one.
qint64 wholeNumber(const std::string& text, const std::string& what);

// Throws UsageError when an option is left (a name the command does not
// know) or when the positional arguments are not `count`.
void expectPositional(const Args& args, std::size_t count);

}  // namespace orvane::admin
