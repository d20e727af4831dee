/*
 * Starts the portal or, for the token and version options, prints one result and leaves. main()
 * initialises libsodium, reads the arguments and hands the configuration path to serve(), which
 * binds, listens and waits for the end. Standard exceptions from either are reported by main() and
 * end with status 1; wrong usage gives 2.
 */
#include "PortalConfig.h"
#include "PortalServer.h"
#include "PublishToken.h"

#include "core/Version.h"

#include <QFileInfo>

#include <sodium.h>

#include <pthread.h>
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

namespace {

const char kUsage[] =
    "usage: orvane-portal [--config FILE]   serve (default /etc/orvane/portal.ini)\n"
    "       orvane-portal --new-token       print a new publishing token and its hash\n"
    "       orvane-portal --hash-token      read a token on standard input, print its hash\n"
    "       orvane-portal --version\n"
    "See docs/portal.md.\n";

int serve(const QString& configPath)
{
    using namespace orvane::portal;
    const PortalConfig config = PortalConfig::load(configPath);
    // This only warns, and only when the password is in the file: mode 0640 brings the message,
    // 0600 does not.
    if (config.databasePasswordInFile &&
        (QFileInfo(configPath).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)))
        std::cerr << "orvane-portal: warning: " << configPath.toStdString()
                  << " holds the database password and other users can read it (chmod 600)" << std::endl;
    // A client that goes away mid-reply must not end the service.
    std::signal(SIGPIPE, SIG_IGN);

    // SIGINT and SIGTERM are taken by one waiting thread, which stops the
    // server; the worker threads inherit the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Has to run before the server and the waiter are created: a thread started earlier would keep
    // the signals unblocked, and their default action would end the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    PortalServer server(config, std::cerr);
    const int port = server.bind();
    std::cout << "orvane-portal listening on " << (config.tls() ? "https://" : "http://")
              << config.listenAddress.toStdString() << ":" << port << "/" << std::endl;

    // The captured references stay valid because the thread is joined before serve() returns.
    std::thread waiter([&server, &stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    // Holds this thread until the waiter calls stop() or serving fails.
    const bool served = server.listen();
    // Wakes the waiter when serving ended by itself.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    std::cerr << "orvane-portal stopped" << std::endl;
    return served ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    using orvane::portal::PublishToken;
    QString configPath = QStringLiteral("/etc/orvane/portal.ini");
    try {
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium cannot be initialised");
        // Options are taken in order, so --version after --config FILE still prints the version.
        // --config without a file fits no branch and gives the usage text.
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], "--version") == 0) {
                std::cout << "orvane-portal " << orvane::kVersionLabel << '\n';
                return 0;
            }
            if (std::strcmp(argv[i], "--new-token") == 0) {
                const std::string token = PublishToken::generate();
                std::cout << "token:        " << token << "\n"
                          << "token_sha256 = " << PublishToken::hashHex(token) << '\n';
                return 0;
            }
            if (std::strcmp(argv[i], "--hash-token") == 0) {
                std::string token;
                // getline drops the line feed, so a token piped in with one has the same hash as
                // the token alone.
                std::getline(std::cin, token);
                std::cout << "token_sha256 = " << PublishToken::hashHex(token) << '\n';
                return 0;
            }
            if (std::strcmp(argv[i], "--config") == 0 && i + 1 < argc) {
                configPath = QString::fromLocal8Bit(argv[++i]);
                continue;
            }
            std::cerr << kUsage;
            return 2;
        }
        return serve(configPath);
    } catch (const std::exception& error) {
        std::cerr << "orvane-portal: " << error.what() << std::endl;
        return 1;
    }
}
