#include "core/ui/EditorDialog.h"

#include "core/util/UiServices.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace orvane {

const QString EditorDialog::kDiscardQuestion =
    QStringLiteral("ข้อมูลที่พิมพ์ไว้ยังไม่ได้บันทึก ต้องการปิดหน้าต่างโดยไม่บันทึกหรือไม่?");

namespace {

// A field whose content the user can change by typing.
bool isInput(const QWidget* widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
        return view->editTriggers() != QAbstractItemView::NoEditTriggers;
    return qobject_cast<const QComboBox*>(widget) != nullptr;
}

// A key that changes what a field holds: text, or an erasing key.
bool isTyping(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete)
        return true;
    return !key.text().isEmpty() && key.text().at(0).isPrint() &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

}  // namespace

EditorDialog::EditorDialog(UiServices& ui, QWidget* parent) : QDialog(parent), ui_(ui)
{
    // Typing reaches the focused field (or a grid's cell editor), never the
    // dialog itself: watch the application's key presses for our fields.
    qApp->installEventFilter(this);
}

EditorDialog::~EditorDialog()
{
    qApp->removeEventFilter(this);
}

bool EditorDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (!typed_ && event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (isAncestorOf(widget) && isTyping(*static_cast<QKeyEvent*>(event))) {
            for (QWidget* w = widget; w && w != this; w = w->parentWidget()) {
                if (isInput(w)) {
                    typed_ = true;
                    break;
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The close box and Escape come here too (QDialog's closeEvent rejects).
void EditorDialog::reject()
{
    if (typed_ && !ui_.confirm(kDiscardQuestion))
        return;
    typed_ = false;
    QDialog::reject();
}

}  // namespace orvane
