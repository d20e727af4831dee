#pragma once

#include "core/app/HomePage.h"
#include "core/ui/MainStatusBar.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

class QMdiArea;
class QMdiSubWindow;
class QProgressBar;
class QTextBrowser;

namespace orvane {

class DebugWindowForm;
class Ribbon;
class UiServices;
class WindowRegistry;
class Workspace;
enum class MainAction;

// The client's main window: the ribbon of commands, the multi-document area
// with the home page behind the working windows, and the status bar. When
// first shown it collapses the ribbon and, 100 ms later (LoginTimer), runs
// the login sequence; a cancelled login closes it 50 ms later (CloseTimer).
// The workspace, registry and ui must outlive it.
class MainForm : public QMainWindow {
    Q_OBJECT
public:
    MainForm(Workspace& workspace, const WindowRegistry& windows, UiServices& ui, QWidget* parent = nullptr);
    ~MainForm() override;

    // Whether the first show starts the login sequence (on by default).
    void setLoginOnShow(bool on) { loginOnShow_ = on; }

    // The login sequence ("Logout", "เปลี่ยนผู้ใช้งาน").
    void loginSequence();
    // A command of the table, guarded.
    void runCommand(const QString& commandId);
    // OpenWindow: the single instance of the window registered under `name`
    // as a maximised child window, brought forward (restored when minimised).
    // nullptr when the name has no window yet (a notice says so).
    QWidget* openWindow(const QString& name);
    // Ctrl+Alt+Z: the trace window, one instance, attached to the sessions.
    DebugWindowForm* openTraceWindow();
    // Opens a window by its name through the guard of the first command
    // that opens it; the windows no command opens (the trace window, the
    // connection settings) as their own ways in do. A name nothing opens
    // gets the "not available" notice.
    void openNamedWindow(const QString& window);
    // `orvane --show WINDOW`: the window opens as openNamedWindow opens it,
    // right after the next successful sign-in; nothing opens before one.
    void openAfterSignIn(const QString& window) { pendingWindow_ = window; }

    QMdiArea* mdiArea() const { return mdi_; }
    Ribbon* ribbon() const { return ribbon_; }
    bool isHomePageVisible() const { return home_.isVisible(); }
    QWidget* homePanel() const { return homePanel_; }
    const MainStatusBar& status() const { return status_; }
    QProgressBar* progressBar() const { return status_.progressBar(); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenuCorner();
    void runModal(QWidget* window);
    void runAction(MainAction action);
    void openManual();
    void showHomePage();
    void applyHomePage();
    void placeHomePage();
    void buildHomePanel();
    // Shows a new working window maximised inside the main window, freed
    // when closed; `name` is its registry name.
    void addChildWindow(QWidget* window, const QString& name);
    void closeDataCentreWindows();
    void childWindowFreed(QMdiSubWindow* freed);
    void updateOnlineStatus();
    void chooseTheme();
    void openConnectionSettings(QWidget* parent);
    void openPasswordFix(QWidget* parent);
    void openModal(const QString& name, QWidget* parent);
    void notBuiltYet(const QString& caption);

    Workspace& workspace_;
    const WindowRegistry& windows_;
    UiServices& ui_;
    Ribbon* ribbon_;
    QMdiArea* mdi_;
    QTextBrowser* homeView_;
    HomePage home_;
    MainStatusBar status_;
    QTimer loginTimer_;
    QTimer closeTimer_;
    QPointer<DebugWindowForm> trace_;
    QPointer<QWidget> homePanel_;  // beside the home page, rebuilt at every sign-in
    bool shown_ = false;
    bool loginOnShow_ = true;
    int homeRequest_ = 0;  // the home page fetch of the latest sign-in
    QString pendingWindow_;
};

}  // namespace orvane
