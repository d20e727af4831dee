#pragma once

#include "core/source/DataSource.h"
#include "core/util/SessionState.h"
#include "core/util/UiServices.h"

class QAction;

namespace orvane {

class RecordSetGrid;

// What a main-store window works with: the local database (where the
// hospital's stores live), the signed-in session and the user.
struct StockWindowLinks {
    DataSource* local = nullptr;
    SessionState* session = nullptr;
    UiServices* ui = nullptr;
};

// An entry of a grid's pop-up menu.
QAction* addGridMenuAction(RecordSetGrid* grid, const QString& caption);

// The key field of the grid's current row; 0 without one.
qint64 currentKey(const RecordSetGrid* grid, const RecordSet& rows, QStringView field);

}  // namespace orvane
