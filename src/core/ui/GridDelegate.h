#pragma once

#include <QStyledItemDelegate>

namespace orvane {

class GridModel;

// Editors of a RecordSetGrid's cells: Buddhist-era date boxes for date and
// date-time fields, plain text boxes for the others.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridDelegate(const GridModel& model, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    const GridModel& model_;
};

}  // namespace orvane
