#include "core/ui/BusyInputLock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>

namespace orvane {

BusyInputLock::BusyInputLock(QWidget* mainWindow)
{
    if (auto* main = qobject_cast<QMainWindow*>(mainWindow); main && main->menuWidget())
        disable(main->menuWidget());
    QWidget* atWork = QApplication::activeModalWidget();
    if (!atWork)
        atWork = mainWindow;
    if (!atWork)
        return;
    for (QAbstractButton* button : atWork->findChildren<QAbstractButton*>())
        disable(button);
}

void BusyInputLock::disable(QWidget* widget)
{
    if (!widget->isEnabled())
        return;
    widget->setEnabled(false);
    disabled_.emplace_back(widget);
}

BusyInputLock::~BusyInputLock()
{
    for (const QPointer<QWidget>& widget : disabled_) {
        if (widget)
            widget->setEnabled(true);
    }
}

}  // namespace orvane
