#pragma once

#include <optional>
#include <string>

namespace orvane {

// The console's standard input, for the command-line programs: the one place
// that knows the platform's terminal calls (termios on POSIX, the console
// mode on Windows).

// Whether standard input is a terminal (not a pipe or a file).
bool stdinIsTerminal();

// One line of standard input without its line break (a trailing '\r' is
// dropped too). On a terminal the prompt goes to standard error first and,
// unless `echo`, the typed text is not shown. nullopt at the end of input.
std::optional<std::string> readConsoleLine(const char* prompt, bool echo);

}  // namespace orvane
