#pragma once

#include <QComboBox>
#include <QVariant>

namespace orvane {

class RecordSet;

// A look-up box: shows names, holds keys. The user picks or types part of a
// name (matched anywhere in it, ignoring letter case); a typed text that
// names no entry is put back to the current entry.
class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit LookupCombo(QWidget* parent = nullptr);

    // One entry per row of the record set: key from keyField, shown text
    // from nameField. The current key is kept when it is still listed.
    void setItems(const RecordSet& rows, const QString& keyField, const QString& nameField);
    void addEntry(const QVariant& key, const QString& name);

    QVariant currentKey() const;  // invalid when nothing is chosen
    // Selects the entry with this key (compared as text); none when absent.
    void setCurrentKey(const QVariant& key);

signals:
    void keyChanged(const QVariant& key);

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace orvane
