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
    OpenWindow,  // the single instance of the window, non-modal
    Modal,       // a new window shown modally and freed on close
    NewEachTime  // a new non-modal window on every run
};

// What a command that opens no window does; the main window performs it.
enum class MainAction {
    None,          // the command opens its window
    UpdateSerial,  // recomputes the sub-stock counters
    Theme,         // lets the user choose the skin
    Manual         // the user manual of the maker's web service
};

// One row of the main window's command table: where it sits, how it is
// guarded, and what it does: open `window` (a name of the window registry)
// or perform `action`.
struct MainCommand {
    QString id;       // stable name used by the window that places it
    QString caption;  // button text
    QString tab;      // ribbon tab
    QString group;    // group inside the tab
    QString subMenu;  // drop-down button the command sits under; "" for none
    CommandGuardKind guard = CommandGuardKind::None;
    QString accessName;  // for Access guards
    QString window;      // the window it opens; "" for actions
    CommandOpening opening = CommandOpening::OpenWindow;
    MainAction action = MainAction::None;

    bool isAction() const { return action != MainAction::None; }
};

// The main window's commands, in ribbon order: every command it defines,
// placed on a tab (the main-stock, local sub-stock and tool commands on
// tabs of their own).
const std::vector<MainCommand>& mainCommands();
// nullptr when there is no command with this id.
const MainCommand* findMainCommand(const QString& id);

}  // namespace orvane
