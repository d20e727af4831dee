#pragma once

namespace orvane {

class DataSource;

// "Update Serial": sets four counters of table `serial` to the largest key
// in use in their tables, or 1 when a table is empty, so the next key drawn
// is above every existing one. A counter without a row is left alone.
// DatabaseError when a statement fails.
void repairSubStockSerials(DataSource& local);

}  // namespace orvane
