#pragma once

#include <QString>

#include <vector>

namespace orvane {

// How a main-window command is guarded before it runs.
enum class CommandGuardKind {
    None,
    Access,             // CheckAccessRight(accessName); refused with the access-denied box
    Passcode,           // "Please enter passcode"
    AccessThenPasscode  // the access check, then the passcode only when it passes
};

// How the command's window is opened.
enum class CommandOpening {
    OpenWindow,   // the single instance of the window class, non-modal
    Modal,        // a new window shown modally and freed on close
    NewEachTime,  // a new non-modal window on every run
    Action        // no window: the main window performs the action itself
};

// One row of the main window's command table.
struct MainCommand {
    QString id;       // stable name used by the window that places it
    QString caption;  // button text
    QString tab;      // ribbon tab
    QString group;    // group inside the tab
    QString subMenu;  // drop-down button the command sits under; "" for none
    CommandGuardKind guard = CommandGuardKind::None;
    QString accessName;  // for Access guards
    CommandOpening opening = CommandOpening::OpenWindow;
    QString windowClass;  // the window it opens; "" for actions
};

// The main window's commands, in ribbon order: every command it defines,
// placed on a tab (the main-stock, local sub-stock and tool commands on
// tabs of their own).
const std::vector<MainCommand>& mainCommands();
// nullptr when there is no command with this id.
const MainCommand* findMainCommand(const QString& id);

}  // namespace orvane
