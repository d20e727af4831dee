#pragma once

#include "AdminCommand.h"

namespace orvane::admin {

// settings get|set SECTION KEY [VALUE] [--secret]: the machine's settings file.
int runSettings(const Args& args);
// encipher TEXT|-: prints TEXT as a stored-password value.
int runEncipher(const Args& args);
// decipher TEXT: prints the plain text of a stored-password value.
int runDecipher(const Args& args);
// tool-passcode: reads a new tool passcode from standard input and stores its hash.
int runToolPasscode(const Args& args);

}  // namespace orvane::admin
