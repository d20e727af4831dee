#pragma once

#include "core/ui/GridColumn.h"

#include <QVector>

namespace orvane {

class RecordSet;
class RecordSetGrid;

// A column per field of the record set, captioned by the field's name: for
// grids over rows whose fields are known only once read (a query's own
// columns, a workbook's header row).
QVector<GridColumn> fieldGridColumns(const RecordSet& rows);

// A new grid over `rows` with a column per field, put where `old` was
// (same parent, and same place in its layout or splitter); `old` is deleted. Returns the new grid.
RecordSetGrid* replaceGrid(RecordSetGrid* old, RecordSet& rows);

}  // namespace orvane
