/*
 * Decides whether a main-window command may run, by the guard kind the command carries. The access
 * check and the passcode prompt each talk to the user themselves, so callers only act on the bool.
 */
#include "core/app/CommandGuard.h"

#include "core/app/MainCommand.h"
#include "core/app/PasscodePrompt.h"
#include "core/source/AccessRights.h"

namespace orvane {

bool CommandGuard::allowsAccess(const QString& accessName)
{
    if (rights_.checkAccessRight(accessName))
        return true;
    rights_.showAccessDenied(ui_);
    return false;
}

bool CommandGuard::allows(const MainCommand& command)
{
    switch (command.guard) {
        case CommandGuardKind::None:
            return true;
        case CommandGuardKind::Access:
            return allowsAccess(command.accessName);
        case CommandGuardKind::Passcode:
            return askToolPasscode(ui_, deployment_);
        case CommandGuardKind::AccessThenPasscode:
            // The passcode is asked only after the access check has passed.
            return allowsAccess(command.accessName) && askToolPasscode(ui_, deployment_);
    }
    // Reached only when guard holds a value that no case names; the command is then refused.
    return false;
}

}  // namespace orvane
