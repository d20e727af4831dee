#pragma once

#include <QString>

namespace orvane {

class AccessRights;
class DeploymentSettings;
class UiServices;
struct MainCommand;

// The guard of a main-window command: the access check (refused with the
// access-denied box, "Access denied" and the access name) and/or the tool
// passcode ("Please enter passcode"; cancel refuses silently, a wrong one
// shows "invalid passcode"). The objects given must outlive it.
class CommandGuard {
public:
    CommandGuard(AccessRights& rights, const DeploymentSettings& deployment, UiServices& ui)
        : rights_(rights), deployment_(deployment), ui_(ui)
    {}

    // True when the command may run. DatabaseError when the rights cannot
    // be read.
    bool allows(const MainCommand& command);
    // The access check alone ("HOSxP Fix Pass" of the login window).
    bool allowsAccess(const QString& accessName);

private:
    AccessRights& rights_;
    const DeploymentSettings& deployment_;
    UiServices& ui_;
};

}  // namespace orvane
