#pragma once

namespace orvane {

// Keeps the memory of freed result blocks in the process's heap instead of
// giving it back to the system after every read. Called once, first thing
// in main, by every program that reads record sets.
void keepHeapForLargeResults();

}  // namespace orvane
