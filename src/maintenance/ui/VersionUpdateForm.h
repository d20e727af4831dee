#pragma once

#include "maintenance/VersionUpdate.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace orvane {

// The version window: the running and the published version, "Download"
// (enabled when they differ) starting the updater and closing the client,
// and the maker's "Update", hidden until F4 is pressed.
class VersionUpdateForm : public QDialog {
    Q_OBJECT
public:
    VersionUpdateForm(const DeploymentSettings& deployment, VersionUpdate::Client client, UiServices& ui,
                      VersionUpdate::Launcher launcher, std::function<void()> closeClient,
                      QWidget* parent = nullptr);

    // Widgets, for tests.
    QPushButton* downloadButton() const { return download_; }
    QPushButton* updateButton() const { return publish_; }
    QLabel* currentVersionLabel() const { return current_; }
    QPlainTextEdit* memo() const { return memo_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    VersionUpdate update_;
    std::function<void()> closeClient_;
    QLabel* running_;
    QLabel* current_;
    QPushButton* download_;
    QPushButton* publish_;
    QPlainTextEdit* memo_;
};

}  // namespace orvane
