#pragma once

namespace orvane {

class DataSource;

// "Update Serial": raises four counters of table `serial` to the largest key
// in use in their tables (1 when a table is empty), so the next key drawn is
// above every existing one. A counter is never lowered; one without a row is
// left alone.
// DatabaseError when a statement fails.
void repairSubStockSerials(DataSource& local);

}  // namespace orvane
