#include "admin/AdminCommand.h"

#include <exception>
#include <iostream>

namespace {
void printUsage(std::ostream& out)
{
    out << "usage: orvane-admin COMMAND [ARGS]\n\ncommands:\n";
    for (const auto& command : orvane::admin::adminCommands())
        out << "  " << command.usage << '\n';
}
}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        printUsage(std::cerr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        printUsage(std::cout);
        return 0;
    }
    if (name == "--version")
        return orvane::admin::adminCommands().front().run({});
    for (const auto& command : orvane::admin::adminCommands()) {
        if (command.name != name)
            continue;
        try {
            return command.run(orvane::admin::Args(argv + 2, argv + argc));
        } catch (const std::exception& e) {
            std::cerr << "orvane-admin " << name << ": " << e.what() << '\n';
            return 1;
        }
    }
    std::cerr << "orvane-admin: unknown command '" << name << "'\n";
    printUsage(std::cerr);
    return 2;
}
