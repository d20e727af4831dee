#pragma once

#include <QApplication>

namespace orvane {

// The client's application object. Every window slot runs its action
// through the error guard (core/ui/ErrorGuard.h), so nothing should reach
// the event loop; this is the last resort for what slips past one (a
// widget's own event handler): not allowed to end the program, it shows the
// text in the standard error box and the event loop goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace orvane
