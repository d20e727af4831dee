/*
 * Chooses what to close by the parent's type: the MDI frame directly around the window, or else
 * its top-level window, which may be itself.
 */
#include "core/ui/WindowHost.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace orvane {

void closeWindow(QWidget* window)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        sub->close();
    else
        window->window()->close();
}

}  // namespace orvane
