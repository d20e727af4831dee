#pragma once

#include <QWidget>

namespace orvane {

// A panel the main window shows beside the home page while the home page is
// visible, made at every sign-in by the window factory registered as
// HomePanel::kName (none registered, or it makes none: no panel). It asks the main window to
// run a command (and so open its window, after the command's guard).
class HomePanel : public QWidget {
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("HomePanel");
    using QWidget::QWidget;

signals:
    void commandRequested(const QString& commandId);
};

}  // namespace orvane
