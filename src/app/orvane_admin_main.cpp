/*
 * Finds the command named by the first argument in the command table and runs it with the
 * arguments after it. Status 2 means the command line was wrong and comes with the usage text, 1
 * means the command threw another exception, and otherwise the command's own result is returned.
 */
#include "admin/AdminCommand.h"
#include "admin/CommandLine.h"
#include "core/util/HeapSettings.h"

#include <exception>
#include <iostream>

namespace {
using orvane::admin::AdminCommand;

void printUsage(std::ostream& out)
{
    out << "usage: orvane-admin COMMAND [ARGS]\n\ncommands:\n";
    for (const AdminCommand& command : orvane::admin::adminCommands())
        out << "  " << command.usage << '\n';
}

// The result points into the list from adminCommands(), so that list must outlive this call. An
// unknown name gives null.
const AdminCommand* find(const std::string& name)
{
    for (const AdminCommand& command : orvane::admin::adminCommands()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}
}  // namespace

int main(int argc, char* argv[])
{
    orvane::keepHeapForLargeResults();
    if (argc < 2) {
        printUsage(std::cerr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        printUsage(std::cout);
        return 0;
    }
    // The --version option is mapped to the "version" command, so both spellings use the same
    // table entry.
    const AdminCommand* command = find(name == "--version" ? "version" : name);
    if (!command) {
        std::cerr << "orvane-admin: unknown command '" << name << "'\n";
        printUsage(std::cerr);
        return 2;
    }
    try {
        // With a command and nothing after it, argc is 2 and both pointers are equal, which gives
        // an empty argument list.
        return command->run(orvane::admin::Args(argv + 2, argv + argc));
    } catch (const orvane::admin::UsageError& e) {
        std::cerr << "orvane-admin " << command->name << ": " << e.what() << "\nusage: orvane-admin "
                  << command->usage << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "orvane-admin " << command->name << ": " << e.what() << '\n';
        return 1;
    }
}
