/*
 * Shows the running and the published version and passes the two buttons on to a VersionUpdate
 * object. The constructor wires the buttons, opens update_ and then fills the labels from it once.
 * Closing the client is left to a callback from the caller.
 */
#include "maintenance/ui/VersionUpdateForm.h"

#include "core/ui/ErrorGuard.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace orvane {

VersionUpdateForm::VersionUpdateForm(const DeploymentSettings& deployment, VersionUpdate::Client client,
                                     UiServices& ui, VersionUpdate::Launcher launcher,
                                     std::function<void()> closeClient, QWidget* parent)
    : QDialog(parent),
      update_(deployment, std::move(client), ui, std::move(launcher)),
      closeClient_(std::move(closeClient)),
      running_(new QLabel(QStringLiteral("--"), this)),
      current_(new QLabel(QStringLiteral("--"), this)),
      download_(new QPushButton(QStringLiteral("Download"), this)),
      publish_(new QPushButton(QStringLiteral("Update"), this)),
      memo_(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("VersionUpdateForm"));
    memo_->setReadOnly(true);
    // Stays off until open() has supplied the versions; the last line of the constructor then sets
    // the real state.
    download_->setEnabled(false);
    publish_->setVisible(false);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Your Version "), this), 0, 0);
    layout->addWidget(running_, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Current Version "), this), 1, 0);
    layout->addWidget(current_, 1, 1);
    layout->addWidget(download_, 0, 2);
    layout->addWidget(publish_, 1, 2);
    layout->addWidget(memo_, 2, 0, 1, 3);
    layout->setColumnStretch(1, 1);
    resize(460, 220);

    connect(download_, &QPushButton::clicked, this, guarded(ui, [this] {
                // The text from download() is shown before the client is told to close. If
                // download() throws, closeClient_ is not reached and the client keeps running.
                memo_->setPlainText(update_.download());
                closeClient_();
            }));
    connect(publish_, &QPushButton::clicked, this, guarded(ui, [this] { update_.publish(); }));

    update_.open();
    running_->setText(update_.runningVersion());
    current_->setText(update_.currentVersion());
    download_->setEnabled(update_.downloadEnabled());
}

void VersionUpdateForm::keyPressEvent(QKeyEvent* event)
{
    // Nothing hides the button again, so it stays visible for the life of the window. The event
    // still goes to QDialog, which handles Escape and Enter.
    if (event->key() == Qt::Key_F4)
        publish_->setVisible(true);
    QDialog::keyPressEvent(event);
}

}  // namespace orvane
