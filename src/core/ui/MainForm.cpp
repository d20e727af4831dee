/*
 * Hosts the whole program: it signs the user in, then opens windows from the registry as MDI
 * children or as modal dialogs. A ribbon command passes through runCommand(), which looks it up,
 * asks the access guard and chooses the way of opening. The home page lies behind the child
 * windows, and home_ decides whether it shows; openings and closings are reported to it, each
 * followed by applyHomePage() to bring the widgets in line. Signing in again runs the same
 * loginSequence() in the same main window. The trace window is separate and receives output from
 * the local session, the script host and the online link.
 */
#include "core/ui/MainForm.h"

#include "core/Version.h"
#include "core/app/HomePageText.h"
#include "core/app/MainCommand.h"
#include "core/app/OnlineLink.h"
#include "core/app/SerialRepair.h"
#include "core/app/Workspace.h"
#include "core/db/CheckConnection.h"
#include "core/scripthost/ScriptRunner.h"
#include "core/source/GetCurrentVersion.h"
#include "core/ui/ConnectionSettingForm.h"
#include "core/ui/DebugWindowForm.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/HOSoSConnectionSettingForm.h"
#include "core/ui/HomePanel.h"
#include "core/ui/LoginForm.h"
#include "core/ui/MainStatusBar.h"
#include "core/ui/Ribbon.h"
#include "core/ui/Themes.h"
#include "core/ui/WindowRegistry.h"
#include "core/util/TextHelpers.h"
#include "core/util/UiServices.h"

#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QFutureWatcher>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <utility>

namespace orvane {

namespace {

// Dynamic property holding the registry name of a child window. addChildWindow() sets it;
// openWindow() and closeDataCentreWindows() recognise windows by it.
const char* const kWindowProperty = "orvaneWindow";

QString versionLabel()
{
    return QString::fromLatin1(kVersionLabel);
}

}  // namespace

// The home view is a child of the MDI viewport, not a subwindow, so it can lie beneath the child
// windows and does not appear in subWindowList(). The workspace, registry and UI services are held
// by reference and must outlive the window.
MainForm::MainForm(Workspace& workspace, const WindowRegistry& windows, UiServices& ui, QWidget* parent)
    : QMainWindow(parent),
      workspace_(workspace),
      windows_(windows),
      ui_(ui),
      ribbon_(new Ribbon(mainCommands(), this)),
      mdi_(new QMdiArea(this)),
      homeView_(new QTextBrowser(mdi_->viewport())),
      status_(*statusBar(), workspace.hisName())
{
    setWindowTitle(QStringLiteral(":: ORVANE ::"));
    buildMenuCorner();
    setMenuWidget(ribbon_);
    mdi_->setBackground(QColor(0x9a, 0x9a, 0x9a));
    setCentralWidget(mdi_);
    homeView_->setOpenExternalLinks(true);
    homeView_->hide();
    // No layout manages the home view, so it has to follow the viewport's size through this
    // filter.
    mdi_->viewport()->installEventFilter(this);

    // Both timers are single-shot and hand work to the event loop: the sign-in starts after the
    // show event has returned, and a refused sign-in closes the window after loginSequence() has
    // returned.
    loginTimer_.setSingleShot(true);
    loginTimer_.setInterval(100);
    closeTimer_.setSingleShot(true);
    closeTimer_.setInterval(50);
    connect(&loginTimer_, &QTimer::timeout, this, guarded(ui_, [this] { loginSequence(); }));
    connect(&closeTimer_, &QTimer::timeout, this, &QWidget::close);
    connect(ribbon_, &Ribbon::commandTriggered, this,
            guarded(ui_, [this](const QString& id) { runCommand(id); }));
    auto* trace = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z), this);
    // Application context lets the shortcut work while another of the program's windows has the
    // focus, not just this one.
    trace->setContext(Qt::ApplicationShortcut);
    connect(trace, &QShortcut::activated, this, &MainForm::openTraceWindow);
}

MainForm::~MainForm()
{
    // Child windows die with the main window: no home-page bookkeeping then.
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        sub->disconnect(this);
    // The trace window must not outlive the sessions it is attached to.
    if (trace_) {
        // This cuts off the destroyed handler made in openTraceWindow(), which would touch the
        // home page during destruction. The sinks that handler would have cleared are therefore
        // cleared here, before the window is deleted.
        trace_->disconnect(this);
        workspace_.local().setTraceSink(nullptr);
        workspace_.scriptHost().setTraceSink(nullptr);
        if (OnlineLink* online = workspace_.online())
            online->setTraceSink(nullptr);
        delete trace_.data();
    }
}

void MainForm::buildMenuCorner()
{
    auto* corner = new QWidget(ribbon_);
    auto* layout = new QHBoxLayout(corner);
    layout->setContentsMargins(2, 0, 6, 0);
    layout->setSpacing(2);
    auto* appButton = new QToolButton(corner);
    appButton->setText(QStringLiteral("ORVANE"));
    appButton->setPopupMode(QToolButton::InstantPopup);
    appButton->setAutoRaise(true);
    QFont bold = appButton->font();
    bold.setBold(true);
    appButton->setFont(bold);
    auto* menu = new QMenu(appButton);
    // Logging out is the start of a new sign-in. Cancelling that sign-in closes the program, and
    // ordinary child windows stay open meanwhile.
    menu->addAction(QStringLiteral("Logout"), this, guarded(ui_, [this] { loginSequence(); }));
    menu->addSeparator();
    menu->addAction(QStringLiteral("Exit"), this, &QWidget::close);
    appButton->setMenu(menu);
    auto* changeUser = new QToolButton(corner);
    changeUser->setText(QStringLiteral("เปลี่ยนผู้ใช้งาน"));
    changeUser->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    changeUser->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    changeUser->setAutoRaise(true);
    connect(changeUser, &QToolButton::clicked, this, guarded(ui_, [this] { loginSequence(); }));
    layout->addWidget(appButton);
    layout->addWidget(changeUser);
    ribbon_->setCornerWidget(corner, Qt::TopLeftCorner);
}

void MainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Show events come again when a hidden or minimised window returns. The flag keeps the ribbon
    // from collapsing again and the sign-in from starting a second time.
    if (shown_)
        return;
    shown_ = true;
    ribbon_->setCollapsed(true);
    if (loginOnShow_)
        loginTimer_.start();
}

bool MainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mdi_->viewport() && event->type() == QEvent::Resize)
        placeHomePage();
    // The resize is only observed here and still goes on to the MDI area.
    return QMainWindow::eventFilter(watched, event);
}

void MainForm::closeDataCentreWindows()
{
    // The list is a copy, so closing windows while walking through it is fine. The property exists
    // only on windows opened through addChildWindow(); for others the name is empty.
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (sub->widget() && windows_.reachesDataCentre(sub->widget()->property(kWindowProperty).toString()))
            sub->close();
    }
}

void MainForm::loginSequence()
{
    // The data-centre windows belong to the sign-in that opened them: the
    // next one may reach another server or unit.
    closeDataCentreWindows();
    setWindowTitle(QStringLiteral(" ORVANE : ") + versionLabel());
    status_.setVersion(versionLabel());

    // The hooks receive the login form as parent, so the dialogs they open appear over it rather
    // than over the main window beneath.
    LoginForm::Hooks hooks;
    hooks.openConnectionSettings = [this](QWidget* parent) { openConnectionSettings(parent); };
    hooks.openPasswordFix = [this](QWidget* parent) { openPasswordFix(parent); };
    hooks.openVersionUpdate = [this](QWidget* parent) {
        openModal(QStringLiteral("VersionUpdateForm"), parent);
    };
    // Runs off the window thread: it takes its own copies.
    hooks.currentVersion = [base = workspace_.deployment().serviceBaseUrl(),
                            program = workspace_.session().programName] {
        return getCurrentVersion(base, program);
    };
    LoginForm form(workspace_, std::move(hooks), this);
    // The form counts as an open window for the home page while it runs; the matching
    // windowFreed() follows exec() on both outcomes.
    home_.windowCreated();
    applyHomePage();
    // The opening steps change the labels and so the size the form needs. They come before
    // adjustSize(), and the centring comes last because it uses the final size.
    form.openSession();
    form.adjustSize();
    form.move(frameGeometry().center() - form.rect().center());
    const int result = form.exec();
    home_.windowFreed(false, int(mdi_->subWindowList().size()));
    applyHomePage();
    // A rejected sign-in ends the program, but through the timer: this method may itself be
    // running inside a click handler of this window, which should return first.
    if (result != QDialog::Accepted) {
        closeTimer_.start();
        return;
    }
    status_.setUserName(workspace_.session().currentUserName);
    showHomePage();
    if (OnlineLink* online = workspace_.online()) {
        online->setUp(workspace_);
        updateOnlineStatus();
    }
    // The panel is made anew for each sign-in, after the session values are set and the online
    // link is set up, so that its factory finds both ready.
    buildHomePanel();
    // The name is emptied before the window opens, so it is used for one sign-in only. If it names
    // the login form, the nested sequence finds it empty and does not open the form over and over.
    if (!pendingWindow_.isEmpty())
        openNamedWindow(std::exchange(pendingWindow_, QString()));
}

void MainForm::updateOnlineStatus()
{
    // The caller must have checked that the workspace has an online link; the pointer is used here
    // without a test.
    const OnlineLink* online = workspace_.online();
    status_.setOnline(online->connectionText(), online->hostText(), online->departmentText());
}

void MainForm::showHomePage()
{
    const SessionState& session = workspace_.session();
    const QString base = workspace_.deployment().serviceBaseUrl();
    const QUrl address =
        HomePage::address(base, session.programName, session.hospitalCode, machineIdentity());
    // A local page is shown at once, so something is there even if no web page ever arrives. The
    // names are escaped so that a "&" or "<" in them appears as text. All three values go in with
    // one arg() call, so a "%2" inside a hospital name is not replaced in turn.
    homeView_->setHtml(QStringLiteral("<div style='margin:40px'><h1>ORVANE</h1><h2>%1</h2>"
                                      "<p>%2</p><p>Version %3</p></div>")
                           .arg(session.hospitalName.toHtmlEscaped(), session.currentUserName.toHtmlEscaped(),
                                versionLabel()));
    home_.show();
    applyHomePage();
    // The maker's page replaces it when it comes: fetched in the background,
    // so that a slow or absent web service never holds the window. An
    // answer for an earlier sign-in is dropped.
    const int request = ++homeRequest_;
    auto* watcher = new QFutureWatcher<std::optional<QString>>(this);
    connect(watcher, &QFutureWatcher<std::optional<QString>>::finished, this, [this, watcher, request] {
        // Each call takes the next number. If a second sign-in raises homeRequest_ from 1 to 2
        // while the first page is still on its way, that answer carries 1 and is ignored. An
        // answer without a page leaves the local one in place.
        if (request == homeRequest_) {
            if (const std::optional<QString> page = watcher->result())
                homeView_->setHtml(*page);
        }
        watcher->deleteLater();
    });
    // The task gets copies of its arguments, so it does not depend on this call's locals. The
    // future is set after the connection so that a quick finish is not missed.
    watcher->setFuture(QtConcurrent::run(fetchHomePage, address));
}

void MainForm::buildHomePanel()
{
    // The panel of the previous sign-in goes first. When no factory is registered the pointer then
    // stays null, and the home page takes the whole area.
    delete homePanel_;
    if (const WindowFactory* factory = windows_.find(HomePanel::kName))
        homePanel_ = (*factory)(workspace_, mdi_->viewport());
    // A widget of another type is still shown as the panel, but it cannot ask for commands.
    if (auto* panel = qobject_cast<HomePanel*>(homePanel_.data()))
        connect(panel, &HomePanel::commandRequested, this, [this](const QString& id) { runCommand(id); });
    applyHomePage();
}

void MainForm::placeHomePage()
{
    const QRect area = mdi_->viewport()->rect();
    if (!homePanel_) {
        homeView_->setGeometry(area);
        return;
    }
    // The home page keeps the left and the wider part; the panel sits beside it.
    const int width = std::min(480, area.width() / 2);
    // An area 1600 wide gives the panel 480 and the page 1120. At 800 wide the half is smaller
    // than 480, so each gets 400.
    homeView_->setGeometry(area.adjusted(0, 0, -width, 0));
    // QRect::right() is the last column inside the area, hence the +1: with 1600 columns, 1599 -
    // 480 + 1 puts the panel at 1120, right after the page.
    homePanel_->setGeometry(area.right() - width + 1, area.top(), width, area.height());
}

// To be called after every change to home_ or the panel. Lowering the widgets keeps them beneath
// the subwindows, which share the viewport as parent.
void MainForm::applyHomePage()
{
    placeHomePage();
    homeView_->setVisible(home_.isVisible());
    homeView_->lower();
    if (homePanel_) {
        homePanel_->setVisible(home_.isVisible());
        homePanel_->lower();
    }
}

void MainForm::runCommand(const QString& commandId)
{
    // An unknown id and a command the guard does not allow both end here, before anything is
    // opened.
    const MainCommand* command = findMainCommand(commandId);
    if (!command || !workspace_.guard().allows(*command))
        return;
    if (command->isAction()) {
        runAction(command->action);
        return;
    }
    // Tested before the switch for all ways of opening, so the NewEachTime case can use the
    // factory without another null check.
    if (!windows_.find(command->window)) {
        notBuiltYet(captionText(command->caption));
        return;
    }
    switch (command->opening) {
        case CommandOpening::OpenWindow:
            openWindow(command->window);
            return;
        case CommandOpening::Modal:
            openModal(command->window, this);
            return;
        case CommandOpening::NewEachTime:
            // This skips the search in openWindow(), so several copies of the same window can be
            // open side by side. A factory that returns null opens nothing.
            if (QWidget* window = (*windows_.find(command->window))(workspace_, nullptr))
                addChildWindow(window, command->window);
            return;
    }
}

// Keeps one window per name: an open one is brought to the front and only otherwise is a new one
// made. Returns null when no factory is registered or the factory makes nothing.
QWidget* MainForm::openWindow(const QString& name)
{
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (sub->widget() && sub->widget()->property(kWindowProperty).toString() == name) {
            if (sub->isMinimized())
                sub->showNormal();
            sub->showMaximized();
            mdi_->setActiveSubWindow(sub);
            return sub->widget();
        }
    }
    const WindowFactory* factory = windows_.find(name);
    if (!factory) {
        notBuiltYet(name);
        return nullptr;
    }
    // Made without a parent, since the subwindow takes the widget over in addChildWindow().
    QWidget* window = (*factory)(workspace_, nullptr);
    if (!window)
        return nullptr;
    addChildWindow(window, name);
    return window;
}

// The one way a window becomes an MDI child. It tags the window with its name, makes it delete
// itself on closing and ties its end to the home page.
void MainForm::addChildWindow(QWidget* window, const QString& name)
{
    window->setProperty(kWindowProperty, name);
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = mdi_->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The home page is told when the subwindow is destroyed, not when it is asked to close, since
    // a window can refuse to close. By then the pointer serves only as an address.
    connect(sub, &QObject::destroyed, this, [this, sub] { childWindowFreed(sub); });
    home_.windowCreated();
    applyHomePage();
    sub->showMaximized();
    mdi_->setActiveSubWindow(sub);
}

void MainForm::childWindowFreed(QMdiSubWindow* freed)
{
    // Counts the other windows by comparing addresses, because the list may or may not still hold
    // the dying one. Of two windows, closing one gives 1 either way. The freed pointer must not be
    // dereferenced here.
    int left = 0;
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (sub != freed)
            ++left;
    }
    home_.windowFreed(true, left);
    applyHomePage();
}

// Takes ownership of the window and blocks until it closes. A dialog runs as itself and is deleted
// here; any other widget is put into a temporary dialog, which becomes its parent and deletes it
// on leaving the block.
void MainForm::runModal(QWidget* window)
{
    home_.windowCreated();
    applyHomePage();
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->exec();
        delete dialog;
    } else {
        QDialog frame(this);
        frame.setWindowTitle(window->windowTitle());
        auto* layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(window);
        // The size hint is raised to at least 800 by 560 in each direction: a hint of 600 by 700
        // opens as 800 by 700.
        frame.resize(window->sizeHint().expandedTo(QSize(800, 560)));
        frame.exec();
    }
    // Modal windows are not subwindows, so the count of those left needs no correction, unlike in
    // childWindowFreed().
    home_.windowFreed(false, int(mdi_->subWindowList().size()));
    applyHomePage();
}

void MainForm::openModal(const QString& name, QWidget* parent)
{
    const WindowFactory* factory = windows_.find(name);
    if (!factory) {
        notBuiltYet(name);
        return;
    }
    // The factory gets the parent, so a dialog opened from the login form belongs to that form.
    // Null from the factory opens nothing.
    if (QWidget* window = (*factory)(workspace_, parent))
        runModal(window);
}

void MainForm::notBuiltYet(const QString& what)
{
    ui_.message(QStringLiteral("หน้าต่างนี้ (%1) ยังไม่เปิดใช้งานในรุ่นนี้").arg(what));
}

void MainForm::runAction(MainAction action)
{
    switch (action) {
        case MainAction::None:
            return;
        case MainAction::UpdateSerial:
            // The message follows the repair, so it appears only when the repair returned without
            // an exception.
            repairSubStockSerials(workspace_.local());
            ui_.message(QStringLiteral("Done !!!"));
            return;
        case MainAction::Theme:
            chooseTheme();
            return;
        case MainAction::Manual:
            openManual();
            return;
    }
}

void MainForm::openManual()
{
    const QString base = workspace_.deployment().serviceBaseUrl();
    // Without a configured base address there is no page to open, so the user is told which file
    // sets it.
    if (base.isEmpty())
        ui_.message(QStringLiteral("ยังไม่ได้กำหนดที่อยู่เว็บไซต์ของผู้พัฒนา (orvane-deploy.ini)"));
    else
        QDesktopServices::openUrl(HomePage::manualAddress(base));
}

void MainForm::chooseTheme()
{
    // The answer is an index into themeNames(), so the same list must be used to turn it back into
    // a name. No answer leaves the current theme.
    const auto chosen = ui_.pickFromList(QStringLiteral("Theme"), themeNames());
    if (!chosen)
        return;
    const QString name = themeNames().value(*chosen);
    applyTheme(name);
    ui_.message(name);
    if (name != QLatin1String("NoSkin"))
        ui_.message(name);
}

void MainForm::openConnectionSettings(QWidget* parent)
{
    ConnectionSettingForm::Hooks hooks;
    // What follows a save depends on the chosen system: PostgreSQL opens its own session, others
    // check the MySQL connection. A host that is empty or only spaces skips the check.
    hooks.saved = [this](const ConnectionSettings& saved) {
        if (saved.hisName == QLatin1String("POSTGRESQL"))
            workspace_.openPostgres();
        else if (!saved.host.trimmed().isEmpty())
            checkConnection(workspace_.mysql(), workspace_.settings(), workspace_.cipher(),
                            workspace_.session());
    };
    hooks.openPostgres = [this](QWidget* owner) {
        openModal(QStringLiteral("HOSoSConnectionSettingForm"), owner);
    };
    auto* form =
        new ConnectionSettingForm(workspace_.settings(), workspace_.cipher(), ui_, std::move(hooks), parent);
    // The workspace and the status bar follow the choice while the form is still open, without
    // waiting for Save.
    connect(form, &ConnectionSettingForm::hisNameChanged, this, [this](const QString& name) {
        workspace_.setHisName(name);
        status_.setHisName(workspace_.hisName());
    });
    // The name is read from the stored settings first, so the workspace and the status bar agree
    // with them when the form opens.
    workspace_.setHisName(ConnectionSettings::load(workspace_.settings(), workspace_.cipher()).hisName);
    status_.setHisName(workspace_.hisName());
    // The form is handed over here; runModal() deletes it after it closes.
    runModal(form);
}

void MainForm::openPasswordFix(QWidget* parent)
{
    openModal(QStringLiteral("PasswordFixForm"), parent);
}

void MainForm::openNamedWindow(const QString& window)
{
    // A window in the command table is opened through its command, so the guard and the way of
    // opening apply as they do from the ribbon. If several commands share a window, the first one
    // is used.
    for (const MainCommand& command : mainCommands()) {
        if (command.window == window) {
            runCommand(command.id);
            return;
        }
    }
    // The windows the main window opens itself, outside the command table.
    const std::pair<QLatin1StringView, std::function<void()>> own[] = {
        {QLatin1StringView("LoginForm"), [this] { loginSequence(); }},
        {QLatin1StringView("ConnectionSettingForm"), [this] { openConnectionSettings(this); }},
        {QLatin1StringView("DebugWindowForm"), [this] { openTraceWindow(); }},
        {QLatin1StringView("HOSoSConnectionSettingForm"), [this, window] { openModal(window, this); }},
    };
    // Reached only when no command has this window. A name found in neither table ends with the
    // notice below.
    for (const auto& [name, open] : own) {
        if (window == name) {
            open();
            return;
        }
    }
    notBuiltYet(window);
}

DebugWindowForm* MainForm::openTraceWindow()
{
    // There is one trace window at most. A second call brings the existing one forward, even when
    // minimised, and leaves the sinks as they are.
    if (trace_) {
        trace_->showNormal();
        trace_->raise();
        trace_->activateWindow();
        return trace_;
    }
    trace_ = new DebugWindowForm(ui_, this);
    workspace_.local().setTraceSink(trace_);
    workspace_.scriptHost().setTraceSink(trace_);
    if (OnlineLink* online = workspace_.online())
        online->setTraceSink(trace_);
    // The sinks must be cleared when the window goes, or the sessions would go on writing to a
    // deleted object. The online link is asked for again at that moment rather than captured,
    // because it may be null.
    connect(trace_, &QObject::destroyed, this, [this] {
        workspace_.local().setTraceSink(nullptr);
        workspace_.scriptHost().setTraceSink(nullptr);
        if (OnlineLink* online = workspace_.online())
            online->setTraceSink(nullptr);
        home_.windowFreed(false, int(mdi_->subWindowList().size()));
        applyHomePage();
    });
    home_.windowCreated();
    applyHomePage();
    trace_->show();
    return trace_;
}

}  // namespace orvane
