/*
 * Reads single lines from standard input for command-line programs, with an optional prompt and
 * hidden typing. readConsoleLine() prompts and hides only on a terminal, so piped input is read
 * without either. EchoOff changes the terminal mode for just the time of the read and restores the
 * saved mode afterwards.
 */
#include "core/util/ConsoleInput.h"

#include <iostream>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace orvane {

namespace {

// Turns echo off for its lifetime when asked and standard input is a terminal.
class EchoOff {
public:
    explicit EchoOff(bool on)
    {
        if (!on)
            return;
#ifdef _WIN32
        input_ = GetStdHandle(STD_INPUT_HANDLE);
        active_ = GetConsoleMode(input_, &saved_) != 0;
        if (active_)
            SetConsoleMode(input_, saved_ & ~DWORD(ENABLE_ECHO_INPUT));
#else
        active_ = tcgetattr(STDIN_FILENO, &saved_) == 0;
        if (active_) {
            termios quiet = saved_;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        }
#endif
    }
    ~EchoOff()
    {
        if (!active_)
            return;
#ifdef _WIN32
        SetConsoleMode(input_, saved_);
#else
        tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
#endif
        // The user's Enter was not echoed either, so the cursor is still on the prompt's line.
        std::cerr << '\n';
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    // True only once the old mode is in saved_; the destructor restores nothing otherwise.
    bool active_ = false;
#ifdef _WIN32
    HANDLE input_ = nullptr;
    DWORD saved_ = 0;
#else
    termios saved_{};
#endif
};

}  // namespace

bool stdinIsTerminal()
{
#ifdef _WIN32
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(STDIN_FILENO) != 0;
#endif
}

std::optional<std::string> readConsoleLine(const char* prompt, bool echo)
{
    const bool terminal = stdinIsTerminal();
    if (terminal && prompt && *prompt)
        std::cerr << prompt << std::flush;
    std::string line;
    bool read = false;
    {
        // The inner scope ends right after the read, so echo is back before the result is looked
        // at, also at the end of input.
        EchoOff quiet(terminal && !echo);
        read = bool(std::getline(std::cin, line));
    }
    if (!read)
        return std::nullopt;
    // Lines from a file with Windows line ends keep the '\r' after getline() removes '\n'.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

}  // namespace orvane
