/*
 * Pairs each shown name with a key stored as the item's data, and reports key changes through
 * keyChanged. Typed text only becomes a choice when it names an entry, either through the
 * completer or when the box loses the focus.
 */
#include "core/ui/LookupCombo.h"

#include "core/data/RecordSet.h"

#include <QCompleter>
#include <QLineEdit>

namespace orvane {

LookupCombo::LookupCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // Enter on an unknown text must not add an entry, since such an entry would have no key.
    setInsertPolicy(QComboBox::NoInsert);
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    completer()->setFilterMode(Qt::MatchContains);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(16);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit keyChanged(currentKey()); });
}

void LookupCombo::setItems(const RecordSet& rows, const QString& keyField, const QString& nameField)
{
    const QVariant kept = currentKey();
    // Signals are blocked for the whole refill, so listeners get no keyChanged, not even when the
    // kept key is no longer listed and the choice becomes empty.
    const QSignalBlocker block(this);
    clear();
    const int key = rows.requireField(keyField);
    const int name = rows.requireField(nameField);
    for (int row = 0; row < rows.rowCount(); ++row)
        addItem(rows.valueAt(row, name).toString(), rows.valueAt(row, key));
    // Qt selects the first item added to an empty box. This call puts the earlier key back, or
    // clears that automatic choice when there was none.
    setCurrentKey(kept);
}

void LookupCombo::addEntry(const QVariant& key, const QString& name)
{
    addItem(name, key);
}

QVariant LookupCombo::currentKey() const
{
    return currentIndex() < 0 ? QVariant() : itemData(currentIndex());
}

void LookupCombo::setCurrentKey(const QVariant& key)
{
    int found = -1;
    if (key.isValid()) {
        for (int i = 0; i < count() && found < 0; ++i) {
            // Comparing as text lets a number 5 match a stored "5". The first match wins when a
            // key occurs twice.
            if (itemData(i).toString() == key.toString())
                found = i;
        }
    }
    setCurrentIndex(found);
    // The edit line is emptied as well, so no name stands beside an invalid key.
    if (found < 0)
        lineEdit()->clear();
}

void LookupCombo::focusOutEvent(QFocusEvent* event)
{
    // MatchFixedString compares the whole text without regard to case: "aspirin" selects
    // "Aspirin", while "asp" matches nothing and the current entry's name returns. This is done
    // before the base class handles the event.
    const int typed = findText(currentText(), Qt::MatchFixedString);
    if (typed >= 0)
        setCurrentIndex(typed);
    else
        setEditText(currentIndex() < 0 ? QString() : itemText(currentIndex()));
    QComboBox::focusOutEvent(event);
}

}  // namespace orvane
