#include "exports/ui/RecordSetColumns.h"

#include "core/data/RecordSet.h"
#include "core/ui/RecordSetGrid.h"

#include <QLayout>
#include <QSplitter>

namespace orvane {

QVector<GridColumn> fieldGridColumns(const RecordSet& rows)
{
    QVector<GridColumn> columns;
    for (const FieldDef& field : rows.fields())
        columns.push_back(GridColumn::field(field.name, field.name));
    return columns;
}

RecordSetGrid* replaceGrid(RecordSetGrid* old, RecordSet& rows)
{
    QWidget* parent = old->parentWidget();
    // Made without a parent: a splitter would take a new child as a pane of its own.
    auto* grid = new RecordSetGrid(rows, fieldGridColumns(rows));
    if (auto* split = qobject_cast<QSplitter*>(parent))
        split->replaceWidget(split->indexOf(old), grid);
    else if (QLayout* layout = parent ? parent->layout() : nullptr)
        delete layout->replaceWidget(old, grid);
    else
        grid->setParent(parent);
    grid->show();
    delete old;
    return grid;
}

}  // namespace orvane
