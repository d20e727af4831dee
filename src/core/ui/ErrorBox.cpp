/*
 * Shows a modal error box with text the mouse can select, and returns once it is closed.
 */
#include "core/ui/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

namespace orvane {

void showErrorBox(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

}  // namespace orvane
