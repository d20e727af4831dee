// Appending stock card lines with their balance reads: 10,000 document lines
// posted as 100 issue documents of 100 lines over 50 items, locally.
#include "LocalDatabase.h"
#include "stock/StockCardPosting.h"

#include <benchmark/benchmark.h>

using namespace orvane;

// Each iteration starts from a fresh database holding one receipt with a lot of every item, posted
// while the clock is paused. The issue documents are then posted one by one against those lots
// with the clock running.
static void postCardLinesLocally(benchmark::State& state)
{
    const int documents = 100;
    const int linesPerDocument = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        test::LocalDatabase db;
        {
            StockCardPosting receipt(db.source(), CardBook::mainStock());
            for (int item = 0; item < 50; ++item) {
                CardMovement m;
                m.store = 1;
                // The number is padded to five digits, so item 7 becomes "1000007". The issue loop
                // must build the same code and lot for an item to hit this receipt.
                m.icode = QStringLiteral("10%1").arg(item, 5, 10, QLatin1Char('0'));
                m.lotId = m.documentLineId = 1 + item;
                m.lotNo = QStringLiteral("LOT%1").arg(item);
                // Far more than the run takes out: with 100 lines a document each item is issued
                // twice per document, 100 × 2 × 3 = 600 in all.
                m.qty = 10'000'000;
                m.when = QDateTime::currentDateTime();
                receipt.add(m);
            }
            receipt.save();
        }
        state.ResumeTiming();

        // Starts above the receipt's line ids 1 to 50, so the two ranges stay apart.
        qint64 line = 1000;
        for (int d = 0; d < documents; ++d) {
            StockCardPosting posting(db.source(), CardBook::mainStock());
            for (int l = 0; l < linesPerDocument; ++l) {
                CardMovement m;
                m.kind = CardMovement::Kind::Issue;
                m.store = 1;
                const int item = (d * 7 + l) % 50;
                m.icode = QStringLiteral("10%1").arg(item, 5, 10, QLatin1Char('0'));
                m.lotId = 1 + item;
                m.lotNo = QStringLiteral("LOT%1").arg(item);
                m.documentLineId = ++line;
                m.qty = 3;
                m.when = QDateTime::currentDateTime();
                posting.add(m);
            }
            posting.save();
        }
    }
    state.counters["lines_per_s"] =
        benchmark::Counter(double(documents * linesPerDocument) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(postCardLinesLocally)->Arg(100)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
