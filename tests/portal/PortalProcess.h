#pragma once

#include "TestDatabase.h"

#include <httplib.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

extern char** environ;

namespace orvane::test {

// A folder of its own under the system's temporary folder, removed with
// everything in it on destruction.
class TempFolder {
public:
    TempFolder()
    {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("orvane-portal-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    void write(const std::filesystem::path& relative, const std::string& content) const
    {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The configuration of a portal on a free loopback port over `db`; `more`
// adds sections of its own (an allow-list, a token hash, folders),
// `serverKeys` lines of the [server] section.
inline std::string portalIni(const TestDatabase& db, const std::string& more = {},
                             const std::string& serverKeys = {})
{
    const DbServer& s = db.server();
    return "[server]\nlisten = 127.0.0.1\nport = 0\nthreads = 4\n" + serverKeys +
           "[database]\nhost = " + s.host + "\nport = " + std::to_string(s.port) + "\nuser = " + s.user +
           "\npassword = " + s.password + "\nname = " + db.name() + "\n" + more;
}

// The real orvane-portal program, started on a configuration written into
// `folder` (portal.ini; the log goes to portal.log beside it). The port is
// the one the program prints when it listens. The destructor stops it with
// SIGTERM and waits for it.
class PortalProcess {
public:
    PortalProcess(const TempFolder& folder, const std::string& ini) : log_(folder.path() / "portal.log")
    {
        const auto config = folder.path() / "portal.ini";
        std::ofstream(config) << ini;
        int out[2];
        if (::pipe(out) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        const std::string program = std::string(ORVANE_BIN_DIR) + "/orvane-portal";
        const std::string configArg = config.string();
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--config"),
                        const_cast<char*>(configArg.c_str()), nullptr};
        const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (failed != 0) {
            ::close(out[0]);
            throw std::runtime_error("cannot start " + program);
        }
        const std::string line = readLine(out[0]);
        ::close(out[0]);
        const auto colon = line.rfind(':');
        if (line.find("listening on") == std::string::npos || colon == std::string::npos) {
            stop();
            throw std::runtime_error("orvane-portal did not start: " + readFile(log_));
        }
        port_ = std::stoi(line.substr(colon + 1));
    }

    ~PortalProcess() { stop(); }
    PortalProcess(const PortalProcess&) = delete;
    PortalProcess& operator=(const PortalProcess&) = delete;

    int port() const { return port_; }
    httplib::Client client() const { return httplib::Client("127.0.0.1", port_); }
    std::string log() const { return readFile(log_); }

    // SIGTERM, then the wait; the program's exit status (-1 when it did not
    // exit by itself).
    int stop()
    {
        if (pid_ <= 0)
            return status_;
        ::kill(pid_, SIGTERM);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
    }

private:
    static std::string readLine(int fd)
    {
        std::string line;
        char c = 0;
        while (::read(fd, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

    std::filesystem::path log_;
    pid_t pid_ = -1;
    int port_ = 0;
    int status_ = -1;
};

}  // namespace orvane::test
