#include "AdminCommand.h"

#include "core/Version.h"

#include <iostream>

namespace orvane::admin {

namespace {
int printVersion(const Args&)
{
    std::cout << "orvane-admin " << kVersionLabel << '\n';
    return 0;
}
}  // namespace

const std::vector<AdminCommand>& adminCommands()
{
    static const std::vector<AdminCommand> commands = {
        {"version", "version", printVersion},
    };
    return commands;
}

}  // namespace orvane::admin
