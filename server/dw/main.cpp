/*
 * Reads the command line and the configuration, then either edits the accounts file or runs the
 * server until a stop signal arrives. Account edits need no running server, as they go through a
 * UserStore of their own. Errors thrown on either path end in main(), which prints them and exits
 * with 1; a command line that main() itself rejects exits with 2.
 */
#include "DwConfig.h"
#include "DwServer.h"
#include "UserStore.h"
#include "core/Version.h"
#include "core/util/ConsoleInput.h"
#include "core/util/HeapSettings.h"

#include <QString>

#include <csignal>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using orvane::dw::DwConfig;

const char kUsage[] =
    "usage: orvane-dw --config FILE              serve the data-centre methods\n"
    "       orvane-dw user add|passwd|remove NAME --config FILE\n"
    "                                            edit the accounts; the password is read\n"
    "                                            from ORVANE_DW_NEW_PASSWORD, else asked for\n"
    "       orvane-dw --version\n";

// A missing line becomes an empty one, which add() and setPassword() refuse as a password.
std::string readLine(const char* prompt, bool echo)
{
    return orvane::readConsoleLine(prompt, echo).value_or(std::string());
}

QString newPassword()
{
    // A variable that is set but empty counts as not set.
    if (const char* fromEnv = std::getenv("ORVANE_DW_NEW_PASSWORD"); fromEnv && *fromEnv)
        return QString::fromUtf8(fromEnv);
    // Piped input is read as one line, with no prompt and no repetition, so that scripts can
    // supply the password.
    if (!orvane::stdinIsTerminal())
        return QString::fromStdString(readLine("", true));
    const std::string first = readLine("New password: ", false);
    if (readLine("Again: ", false) != first)
        throw std::runtime_error("the two passwords differ");
    return QString::fromStdString(first);
}

int editUsers(const std::vector<std::string>& args, const DwConfig& config)
{
    // The word "user" is already cut off: "user add anna" arrives as "add" and "anna".
    if (args.size() != 2)
        throw std::runtime_error(kUsage);
    orvane::dw::UserStore users(config.usersFile);
    const QString name = QString::fromStdString(args[1]);
    // The password is obtained before add() runs, so a name that is refused is reported only after
    // the prompts.
    if (args[0] == "add")
        users.add(name, newPassword());
    else if (args[0] == "passwd")
        users.setPassword(name, newPassword());
    else if (args[0] == "remove")
        users.remove(name);
    else
        throw std::runtime_error(kUsage);
    std::cout << "orvane-dw: account " << args[1] << " " << (args[0] == "remove" ? "removed" : "saved")
              << '\n';
    return 0;
}

int serve(const DwConfig& config)
{
    // Stop signals are taken by one thread only, which stops the server;
    // requests under way finish, then open transactions roll back.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Blocked before the server and the stopper exist, because new threads inherit the mask. A
    // thread left without it could take the signal and end the process at once; sigwait() also
    // needs the signals blocked.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a client that has gone then returns an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    orvane::dw::DwServer server(config);
    const int port = server.bind();
    std::cout << "orvane-dw listening on " << config.listenAddress.toStdString() << ":" << port
              << (config.usesTls() ? " (https)" : " (http)") << std::endl;
    std::thread stopper([&server, &stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    server.run();
    // If the stopper has already taken a signal, this one merely stays pending behind the mask.
    // Otherwise it wakes the stopper, which then calls stop() after run() has returned; without it
    // join() would wait for ever.
    kill(getpid(), SIGTERM);  // ends the stopper if the server stopped by itself
    stopper.join();
    std::cout << "orvane-dw stopped" << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    orvane::keepHeapForLargeResults();
    std::vector<std::string> rest;
    QString configPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--version") {
            std::cout << "orvane-dw " << orvane::kVersionLabel << '\n';
            return 0;
        }
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // A "--config" with nothing after it falls through to `rest`; unless a path was given
        // earlier, configPath stays empty and the usage is printed.
        if (arg == "--config" && i + 1 < argc)
            configPath = QString::fromLocal8Bit(argv[++i]);
        else
            rest.push_back(arg);
    }
    if (configPath.isEmpty()) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        const DwConfig config = DwConfig::load(configPath);
        // The configuration is loaded for account edits too, since it names the users file. No
        // word at all means the same as "serve".
        if (!rest.empty() && rest[0] == "user")
            return editUsers({rest.begin() + 1, rest.end()}, config);
        if (!rest.empty() && rest[0] != "serve") {
            std::cerr << kUsage;
            return 2;
        }
        return serve(config);
    } catch (const std::exception& error) {
        std::cerr << "orvane-dw: " << error.what() << '\n';
        return 1;
    }
}
