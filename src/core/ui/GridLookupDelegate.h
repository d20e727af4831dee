#pragma once

#include <QHash>
#include <QStyledItemDelegate>

namespace orvane {

class RecordSet;

// A grid column of keys shown by their names (a look-up): the cell shows the
// name of its key, and, where the column is editable, a LookupCombo picks
// another by name. The entries are copied from the record set when made.
class GridLookupDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridLookupDelegate(const RecordSet& entries, const QString& keyField, const QString& nameField,
                       QObject* parent = nullptr);

    QString displayText(const QVariant& value, const QLocale& locale) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QList<std::pair<QString, QString>> entries_;  // key, name in the record set's order
    QHash<QString, QString> names_;
};

}  // namespace orvane
