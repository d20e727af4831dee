#pragma once

#include "core/app/LoginFlow.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace orvane {

class Workspace;

// "Login": the sign-in window every session starts with. Borderless, centred
// on its parent. Accepted means signed in (the session values are set);
// rejected ("ปิด") ends the program. The window's steps are LoginFlow's.
class LoginForm : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(QWidget* parent)> openConnectionSettings;  // "DB"
        std::function<void(QWidget* parent)> openPasswordFix;    // "HOSxP Fix Pass", after the ADMIN check
        std::function<void(QWidget* parent)> openVersionUpdate;  // "Update"
        std::function<QString()> currentVersion;  // the maker's newest version; run off the window thread
    };

    LoginForm(Workspace& workspace, Hooks hooks, QWidget* parent = nullptr);

    // The opening steps (called once before the window is shown).
    void openSession();
    // "  ตกลง".
    void signIn();

    QLineEdit* userNameEdit() const { return userName_; }
    QLineEdit* passwordEdit() const { return password_; }
    QCheckBox* autoLoginBox() const { return autoLogin_; }
    QString unitName() const;
    QLabel* currentVersionLabel() const { return currentVersion_; }

private:
    void askCurrentVersion();

    Workspace& workspace_;
    Hooks hooks_;
    LoginFlow flow_;
    QLabel* unit_;
    QLineEdit* userName_;
    QLineEdit* password_;
    QCheckBox* autoLogin_;
    QLabel* yourVersion_;
    QLabel* currentVersion_;
};

}  // namespace orvane
