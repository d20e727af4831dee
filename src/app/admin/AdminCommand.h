#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orvane::admin {

using Args = std::vector<std::string>;

// One sub-command of orvane-admin: its name, a one-line usage and the handler
// that returns the process exit status. Handlers throw on failure; main()
// prints the message to stderr and exits non-zero.
struct AdminCommand {
    std::string name;
    std::string usage;
    std::function<int(const Args&)> run;
};

// Every command, one table. Each group registers its rows from its own file.
const std::vector<AdminCommand>& adminCommands();

}  // namespace orvane::admin
