/*
 * Adds entries to the pop-up menu of a grid's view and turns the grid's current row into a key
 * value from its record set.
 */
#include "stock/ui/StockWindowLinks.h"

#include "core/ui/RecordSetGrid.h"

#include <QAction>
#include <QTableView>

namespace orvane {

QAction* addGridMenuAction(RecordSetGrid* grid, const QString& caption)
{
    auto* action = new QAction(caption, grid->view());
    grid->view()->addAction(action);
    // Under this policy Qt builds the pop-up menu from the view's own actions.
    grid->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    return action;
}

// The upper bound matters when the record set has shrunk and the grid has not been reloaded yet.
qint64 currentKey(const RecordSetGrid* grid, const RecordSet& rows, QStringView field)
{
    const int row = grid->currentRow();
    return row < 0 || row >= rows.rowCount() ? 0 : rows.valueAt(row, rows.fieldIndex(field)).toLongLong();
}

}  // namespace orvane
