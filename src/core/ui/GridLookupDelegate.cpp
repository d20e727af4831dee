/*
 * Shows stored keys as names and writes back the key of the name picked. The entries are kept
 * twice: a list in row order fills the editor, and a hash finds the name for displayText.
 */
#include "core/ui/GridLookupDelegate.h"

#include "core/data/RecordSet.h"
#include "core/ui/LookupCombo.h"

namespace orvane {

GridLookupDelegate::GridLookupDelegate(const RecordSet& entries, const QString& keyField,
                                       const QString& nameField, QObject* parent)
    : QStyledItemDelegate(parent)
{
    const int key = entries.requireField(keyField);
    const int name = entries.requireField(nameField);
    for (int row = 0; row < entries.rowCount(); ++row) {
        const QString k = entries.valueAt(row, key).toString();
        const QString n = entries.valueAt(row, name).toString();
        entries_.append({k, n});
        // If a key comes twice, the hash keeps the later name while the list keeps both.
        names_.insert(k, n);
    }
}

QString GridLookupDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    // Keys are matched as text, so a number 7 finds "7"; a key without an entry is shown as it is.
    const auto found = names_.constFind(value.toString());
    return found != names_.constEnd() ? *found : QStyledItemDelegate::displayText(value, locale);
}

QWidget* GridLookupDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex&) const
{
    auto* combo = new LookupCombo(parent);
    for (const auto& [key, name] : entries_)
        combo->addEntry(key, name);
    return combo;
}

void GridLookupDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The cast relies on createEditor making nothing but a LookupCombo.
    static_cast<LookupCombo*>(editor)->setCurrentKey(index.data(Qt::EditRole));
}

void GridLookupDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const
{
    const QVariant key = static_cast<LookupCombo*>(editor)->currentKey();
    // Without a valid key the cell keeps its old value.
    if (key.isValid())
        model->setData(index, key, Qt::EditRole);
}

}  // namespace orvane
