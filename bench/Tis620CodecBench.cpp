/*
 * Measures how fast TIS-620 bytes decode; the text is encoded once outside the loop, so throughput
 * counts encoded bytes.
 */
#include "core/util/Tis620Codec.h"

#include <benchmark/benchmark.h>

static void decodeThaiText(benchmark::State& state)
{
    const QByteArray bytes = orvane::tis620::encode(QString::fromUtf8("พาราเซตามอล 500 มก. ").repeated(50));
    for (auto _ : state)
        benchmark::DoNotOptimize(orvane::tis620::decode(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(decodeThaiText);
