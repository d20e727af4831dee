// The benchmarks run with the heap settings of the programs they stand for.
#include "core/util/HeapSettings.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    orvane::keepHeapForLargeResults();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
