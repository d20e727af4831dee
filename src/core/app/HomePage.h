#pragma once

#include <QString>
#include <QUrl>

namespace orvane {

// The home page in the main window's client area: where it is fetched from
// and when it shows. It stays behind the working windows: any window created
// hides it, and it comes back only when a child window of the main window is
// freed and no other child window remains (a modal window that closes leaves
// it hidden).
class HomePage {
public:
    bool isVisible() const { return visible_; }

    void show() { visible_ = true; }  // after a login
    void windowCreated() { visible_ = false; }
    void windowFreed(bool wasChildWindow, int childWindowsLeft)
    {
        visible_ = wasChildWindow && childWindowsLeft == 0;
    }

    // <base>home_wall.php?program_name=..&hospcode=..&comp_id=.., in that order.
    static QUrl address(const QString& serviceBase, const QString& programName, const QString& hospitalCode,
                        const QString& computerId);
    // <base>index.php?m=manual&a=home
    static QUrl manualAddress(const QString& serviceBase);

private:
    bool visible_ = false;
};

// The machine's own identity sent as comp_id: Qt's machine unique id
// (/etc/machine-id or its D-Bus copy on Linux, the MachineGuid of the
// registry on Windows); "" when there is none.
QString machineIdentity();

}  // namespace orvane
