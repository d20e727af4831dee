#pragma once

#include <QString>
#include <QStringList>

class QLabel;
class QProgressBar;
class QStatusBar;

namespace orvane {

// The main window's status bar, left to right: the keyboard-state keys,
// "Idle :", the time, the language, the progress bar of long work, then
// what the session uses: the HIS, the user, the data-centre connection, its
// host, the unit's department on it, and the version label. The items are
// children of `bar`, which must outlive this object.
class MainStatusBar {
public:
    MainStatusBar(QStatusBar& bar, const QString& hisName);

    void setHisName(const QString& name);
    void setUserName(const QString& name);
    // The data-centre state: "Not Connect" or the state text, user@host:port,
    // and the unit's department id.
    void setOnline(const QString& connection, const QString& host, const QString& department);
    void setVersion(const QString& label);

    QProgressBar* progressBar() const { return progress_; }
    // The texts of the items after the keyboard keys, left to right.
    QStringList texts() const;

private:
    QLabel* add(const QString& text);

    QStatusBar& bar_;
    QList<QLabel*> fixed_;  // "Idle :", the time, the language
    QProgressBar* progress_;
    QLabel* his_;
    QLabel* user_;
    QLabel* connection_;
    QLabel* host_;
    QLabel* department_;
    QLabel* version_;
};

}  // namespace orvane
