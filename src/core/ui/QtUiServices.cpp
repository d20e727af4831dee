/*
 * Asks the user questions and shows progress through Qt's ready-made dialogs, turning their
 * results into plain values or empty optionals. The dialogs take their owner from parent(), looked
 * up at the moment of the call, so a question raised inside another dialog stacks above it. The
 * busy state is a counter, and the wait cursor and the input lock live exactly as long as it is
 * above zero. Each setBusy(true) therefore needs a matching setBusy(false).
 */
#include "core/ui/QtUiServices.h"

#include "core/ui/ErrorBox.h"
#include "core/ui/PickupDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressBar>

namespace orvane {

QtUiServices::QtUiServices(QWidget* parent) : parent_(parent) {}

QWidget* QtUiServices::parent() const
{
    // A modal dialog already on screen wins over the main window; a box owned by the window
    // beneath could otherwise open behind it.
    if (QWidget* active = QApplication::activeModalWidget())
        return active;
    return parent_;
}

void QtUiServices::message(const QString& text)
{
    QMessageBox::information(parent(), QApplication::applicationName(), text);
}

void QtUiServices::warning(const QString& text)
{
    QMessageBox::warning(parent(), QApplication::applicationName(), text);
}

void QtUiServices::error(const QString& text)
{
    showErrorBox(parent(), text);
}

bool QtUiServices::confirm(const QString& text)
{
    return QMessageBox::question(parent(), QApplication::applicationName(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> QtUiServices::inputText(const QString& caption, const QString& prompt,
                                               const QString& initial)
{
    // ok separates a cancelled dialog from an empty text that was accepted: the first gives
    // nullopt, the second an optional holding "".
    bool ok = false;
    const QString text = QInputDialog::getText(parent(), caption, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtUiServices::inputPasscode(const QString& prompt)
{
    const QString title = prompt == QLatin1String("passcode") ? QStringLiteral("Please enter passcode")
                                                              : QApplication::applicationName();
    bool ok = false;
    const QString text = QInputDialog::getText(parent(), title, prompt, QLineEdit::Password, {}, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<int> QtUiServices::pickFromList(const QString& caption, const QStringList& items)
{
    PickupDialog dialog(caption, items, parent());
    // Accepting without a row chosen leaves a negative index, which counts as cancelling.
    if (dialog.exec() != QDialog::Accepted || dialog.chosenIndex() < 0)
        return std::nullopt;
    return dialog.chosenIndex();
}

// A cancelled file dialog gives an empty string, so callers test isEmpty().
QString QtUiServices::chooseFile(const QString& caption, const QString& filter, bool save)
{
    return save ? QFileDialog::getSaveFileName(parent(), caption, {}, filter)
                : QFileDialog::getOpenFileName(parent(), caption, {}, filter);
}

void QtUiServices::setBusy(bool busy)
{
    if (busy) {
        // Only the outermost call acts. Two setBusy(true) calls bring the depth to 2 with one
        // cursor pushed; the first setBusy(false) leaves 1 and changes nothing, the second reaches
        // 0 and releases both. A surplus setBusy(false) at depth 0 is ignored.
        if (busyDepth_++ == 0) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            busyLock_.emplace(parent_);
        }
    } else if (busyDepth_ > 0 && --busyDepth_ == 0) {
        busyLock_.reset();
        QApplication::restoreOverrideCursor();
    }
}

void QtUiServices::progress(int value, int maximum)
{
    if (!progressBar_)
        return;
    // The maximum goes first because QProgressBar ignores a value outside its range: with the old
    // maximum at 100, a value of 300 out of 500 would be dropped.
    progressBar_->setMaximum(maximum);
    progressBar_->setValue(value);
}

void QtUiServices::processEvents()
{
    QApplication::processEvents();
}

}  // namespace orvane
