/*
 * Shows the sign-in window and turns the results of LoginFlow into what the user sees. The caller
 * runs openSession() once before showing it; this fills in the unit name, the remembered user and
 * the version labels, and may start a background request for the newest version. The OK button
 * leads to signIn(), which either accepts the dialog or puts the user back into the box to
 * correct. The remaining buttons call hooks given by the owner, and a hook left empty makes its
 * button do nothing.
 */
#include "core/ui/LoginForm.h"

#include "core/app/Workspace.h"
#include "core/ui/ErrorGuard.h"
#include "core/util/BusyGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace orvane {

namespace {

// Scales relative to the label's own font, so the titles follow the application font: at 9 points
// a scale of 2.0 gives 18.
QLabel* bigLabel(const QString& text, double scale, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The maker's picture: a click opens the maker's web page.
class LinkPicture : public QLabel {
public:
    LinkPicture(QUrl address, QWidget* parent) : QLabel(parent), address_(std::move(address))
    {
        setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(56, 56));
        setCursor(Qt::PointingHandCursor);
        setToolTip(address_.toString());
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Only a left click counts. With no web address configured the URL is empty, and the click
        // does nothing.
        if (event->button() == Qt::LeftButton && address_.isValid() && !address_.isEmpty())
            QDesktopServices::openUrl(address_);
    }

private:
    QUrl address_;
};

}  // namespace

// The flow works on the workspace's own connections, settings and session, so the workspace must
// outlive the form. The labels and edits are made in the initialiser list because the layout code
// below already uses them.
LoginForm::LoginForm(Workspace& workspace, Hooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      workspace_(workspace),
      hooks_(std::move(hooks)),
      flow_(workspace.mysql(), workspace.local(), workspace.settings(), workspace.cipher(),
            workspace.session(), workspace.ui()),
      unit_(bigLabel(QStringLiteral("ระบบงานเสริม"), 1.4, this)),
      userName_(new QLineEdit(this)),
      password_(new QLineEdit(this)),
      autoLogin_(new QCheckBox(QStringLiteral("AutoLogin"), this)),
      yourVersion_(new QLabel(this)),
      currentVersion_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Login"));
    setObjectName(QStringLiteral("LoginForm"));
    // The selector names the object, so the border is drawn on the dialog alone and not on the
    // widgets inside it. It must match the object name set above.
    setStyleSheet(QStringLiteral("#LoginForm { border: 2px solid #4f7fbf; }"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(18, 14, 18, 14);
    auto* top = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    unit_->setWordWrap(true);
    titles->addWidget(unit_);
    titles->addWidget(bigLabel(QStringLiteral("ORVANE"), 2.0, this));
    top->addLayout(titles, 1);
    top->addWidget(new LinkPicture(QUrl(workspace_.deployment().serviceBaseUrl()), this), 0, Qt::AlignTop);
    outer->addLayout(top);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    outer->addWidget(line);

    auto* form = new QFormLayout;
    password_->setEchoMode(QLineEdit::Password);
    userName_->setMinimumWidth(240);
    form->addRow(QStringLiteral("User Name"), userName_);
    form->addRow(QStringLiteral("Password"), password_);
    form->addRow(QString(), autoLogin_);
    outer->addLayout(form);

    auto* okButton = new QPushButton(QStringLiteral("  ตกลง"), this);
    auto* closeButton = new QPushButton(QStringLiteral("ปิด"), this);
    // Enter in one of the edit boxes presses this button.
    okButton->setDefault(true);
    auto* dbButton = new QPushButton(QStringLiteral("DB"), this);
    dbButton->setToolTip(QStringLiteral("ตั้งค่าการติดต่อกับ DBMS"));
    auto* fixButton = new QPushButton(QStringLiteral("HOSxP Fix Pass"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(dbButton);
    buttons->addWidget(fixButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(closeButton);
    outer->addLayout(buttons);

    auto* versions = new QHBoxLayout;
    auto* versionLabels = new QVBoxLayout;
    versionLabels->addWidget(yourVersion_);
    versionLabels->addWidget(currentVersion_);
    versions->addLayout(versionLabels, 1);
    auto* updateButton = new QPushButton(QStringLiteral("Update"), this);
    versions->addWidget(updateButton);
    outer->addLayout(versions);

    connect(okButton, &QPushButton::clicked, this, guarded(workspace_.ui(), [this] { signIn(); }));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(dbButton, &QPushButton::clicked, this, guarded(workspace_.ui(), [this] {
                if (hooks_.openConnectionSettings)
                    hooks_.openConnectionSettings(this);
            }));
    // The access check comes first and the hook is tested after it, so the check runs on every
    // click, even when no hook is set.
    connect(fixButton, &QPushButton::clicked, this, guarded(workspace_.ui(), [this] {
                if (workspace_.guard().allowsAccess(QStringLiteral("ADMIN")) && hooks_.openPasswordFix)
                    hooks_.openPasswordFix(this);
            }));
    connect(updateButton, &QPushButton::clicked, this, guarded(workspace_.ui(), [this] {
                if (hooks_.openVersionUpdate)
                    hooks_.openVersionUpdate(this);
            }));

    // The tab order starts with the user name and ends with the update button. It is set by hand
    // because DB and the fix button were created before being placed left of OK, while Tab should
    // reach OK and Close first.
    setTabOrder(userName_, password_);
    setTabOrder(password_, autoLogin_);
    setTabOrder(autoLogin_, okButton);
    setTabOrder(okButton, closeButton);
    setTabOrder(closeButton, dbButton);
    setTabOrder(dbButton, fixButton);
    setTabOrder(fixButton, updateButton);
    userName_->setFocus();
}

QString LoginForm::unitName() const
{
    return unit_->text();
}

void LoginForm::openSession()
{
    // The flow decides what to show and this method only copies it into the widgets. It also sets
    // the user name and password, so text already typed would be replaced.
    const LoginOpening opening = flow_.open(workspace_.firstLogin());
    unit_->setText(opening.unitName);
    autoLogin_->setChecked(opening.autoLogin);
    userName_->setText(opening.userName);
    password_->setText(opening.password);
    // Both version labels stay empty unless the flow asks for them. The dashes are a placeholder
    // until the background answer arrives, and they remain if no version hook is set.
    if (opening.showVersions) {
        yourVersion_->setText(QStringLiteral("Your Version ") + opening.yourVersion);
        currentVersion_->setText(QStringLiteral("Current Version --"));
        askCurrentVersion();
    }
    // With a remembered user only the password is left to type. Otherwise the focus stays on the
    // user name, where the constructor put it.
    if (!opening.userName.isEmpty())
        password_->setFocus();
}

void LoginForm::askCurrentVersion()
{
    if (!hooks_.currentVersion)
        return;
    // The maker's web service may be slow or away: ask it in the background
    // and show the answer when it comes, never holding the window.
    auto* watcher = new QFutureWatcher<QString>(this);
    // Connected before the future is set, so that even an immediate answer is seen. The watcher is
    // a child of the form: if the form goes first, the watcher goes with it and this handler never
    // touches a deleted label.
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher] {
        currentVersion_->setText(QStringLiteral("Current Version ") + watcher->result());
        watcher->deleteLater();
    });
    // The background task gets its own copy of the function, so it can finish after the form has
    // gone. Whatever the hook uses must be usable from another thread.
    watcher->setFuture(QtConcurrent::run(hooks_.currentVersion));
}

void LoginForm::signIn()
{
    SignInResult result;
    {
        // The inner scope ends the busy state before the result is handled, so it does not last
        // into the focus changes or the closing of the dialog.
        BusyGuard busy(workspace_.ui());
        result = flow_.signIn(userName_->text(), password_->text(), autoLogin_->isChecked());
    }
    // Each failure clears only the box that was wrong and moves the focus there. An unknown user
    // leaves the password in place, and a wrong password leaves the name. Only a successful
    // sign-in closes the dialog.
    switch (result) {
        case SignInResult::UnknownUser:
            userName_->clear();
            userName_->setFocus();
            return;
        case SignInResult::WrongPassword:
            password_->clear();
            password_->setFocus();
            return;
        case SignInResult::SignedIn:
            accept();
            return;
    }
}

}  // namespace orvane
