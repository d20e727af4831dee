#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

namespace orvane {

// While it lives, no second command can start: the main window's ribbon
// (its menu widget) and every enabled button of the window at work (the
// modal window in front, else the main window with its child windows) are
// disabled, so that the pending messages a long step lets run can repaint
// the window but not start anything. Whatever it disabled comes back on
// destruction; what was disabled already stays so.
class BusyInputLock {
public:
    explicit BusyInputLock(QWidget* mainWindow);
    ~BusyInputLock();
    BusyInputLock(const BusyInputLock&) = delete;
    BusyInputLock& operator=(const BusyInputLock&) = delete;

private:
    void disable(QWidget* widget);

    std::vector<QPointer<QWidget>> disabled_;
};

}  // namespace orvane
