#include "core/ui/Application.h"

#include "core/db/DatabaseError.h"
#include "core/ui/ErrorBox.h"

namespace orvane {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DatabaseError& error) {
        showErrorBox(activeWindow(), error.message());
    } catch (const std::exception& error) {
        showErrorBox(activeWindow(), QString::fromUtf8(error.what()));
    }
    return false;
}

}  // namespace orvane
