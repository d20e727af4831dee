#pragma once

#include <QApplication>

namespace orvane {

// The client's application object. An exception that leaves an event
// handler (a button's action, a timer) is not allowed to end the program:
// a DatabaseError shows its server message in the standard error box, any
// other exception its text; the event loop then goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace orvane
