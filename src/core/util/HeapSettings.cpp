#include "HeapSettings.h"

#include <malloc.h>

namespace orvane {

namespace {

// Results travel and are built in blocks of 128 KiB to a few MiB. With the C
// library's defaults such a block is mapped fresh and unmapped again on
// every read (or the heap's top is trimmed and grown again), so each page
// faults in anew and every unmap flushes the address caches of all cores:
// a 1,500-row list took twice its time that way. Blocks up to 4 MiB now
// come from the heap, and a heap keeps up to 16 MiB of free memory at its
// end for the next read.
constexpr int kMapAbove = 4 * 1024 * 1024;
constexpr int kKeepFree = 16 * 1024 * 1024;

}  // namespace

void keepHeapForLargeResults()
{
    mallopt(M_MMAP_THRESHOLD, kMapAbove);
    mallopt(M_TRIM_THRESHOLD, kKeepFree);
}

}  // namespace orvane
