/*
 * Times a RecordSet of 100,000 rows and twelve columns being filled from server text, filled from
 * ready QVariants, written as a RecordPacket and read back. The server text is generated once and
 * kept; loadServerRows() pours it into a new set, which is the timed work of the first benchmark
 * and the untimed input of the others. Columns are matched by position alone, so the field list,
 * the generated cells and the loops up to 12 must keep one order and count. The two filling
 * benchmarks also report memory against the raw text size.
 */
#include "core/data/RecordPacket.h"
#include "core/data/RecordSetLoader.h"
#include "core/util/Tis620Codec.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace orvane;

namespace {

constexpr int kRows = 100000;

// Size and scale stay 0 for types that are declared without a length.
FieldDef field(const char* name, FieldType type, int size = 0, int scale = 0)
{
    FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.size = size;
    f.scale = scale;
    return f;
}

// Twelve columns of a stock receipt line, as a query gives them.
std::vector<FieldDef> stockLineFields()
{
    return {field("ds_stockin_detail_id", FieldType::Int32),
            field("icode", FieldType::String, 7),
            field("name", FieldType::String, 200),
            field("units", FieldType::String, 50),
            field("qty", FieldType::Int32),
            field("unitprice", FieldType::Decimal, 12, 2),
            field("cost", FieldType::Double),
            field("lotno", FieldType::String, 30),
            field("expire_date", FieldType::Date),
            field("update_datetime", FieldType::DateTime),
            field("note", FieldType::Text),
            field("active", FieldType::Boolean)};
}

// The rows as MySQL's text protocol sends them (Thai in TIS-620); an empty
// optional is SQL NULL.
struct ServerRows {
    // Indexed by row, then column, in step with nulls. A NULL cell holds an empty string here, so
    // only nulls tells it from an empty text.
    std::vector<std::vector<std::string>> cells;
    std::vector<std::vector<bool>> nulls;
    // Bytes of the cells that are not NULL, the base of memory_per_raw.
    std::size_t rawBytes = 0;
};

const ServerRows& serverRows()
{
    // The lambda runs once, on the first call; later calls return the same rows.
    static const ServerRows rows = [] {
        const char* names[] = {"พาราเซตามอล 500 มก. ชนิดเม็ด", "ยาแก้ไอน้ำดำ 60 มล.", "แอมม็อกซีซิลลิน 250 มก. แคปซูล",
                               "ผ้าก๊อซปิดแผล 3x3 นิ้ว"};
        const char* units[] = {"เม็ด", "ขวด", "แคปซูล", "ชิ้น"};
        ServerRows out;
        for (int i = 0; i < kRows; ++i) {
            std::vector<std::string> r;
            std::vector<bool> n(12, false);
            r.push_back(std::to_string(100000 + i));
            r.push_back(std::to_string(1000000 + i % 5000));
            r.push_back(tis620::encode(QString::fromUtf8(names[i % 4])).toStdString());
            r.push_back(tis620::encode(QString::fromUtf8(units[i % 4])).toStdString());
            r.push_back(std::to_string(i % 500));
            r.push_back(std::to_string(i % 1000) + ".50");
            r.push_back(std::to_string(i * 0.37));
            r.push_back("LOT2024-" + std::to_string(i % 9999));
            // Every fiftieth row carries MySQL's zero date. The others use days 10 to 27, so the
            // day has two digits without padding; the seconds below, 10 to 59, do the same.
            r.push_back(i % 50 == 0 ? "0000-00-00" : "2026-12-" + std::to_string(10 + i % 18));
            r.push_back("2024-01-15 08:30:" + std::to_string(10 + i % 50));
            r.push_back(i % 3 == 0 ? tis620::encode(QString::fromUtf8("รับจากคลังใหญ่")).toStdString() : "");
            // Only every third row has a note: row 0 has one, rows 1 and 2 are NULL.
            n[10] = i % 3 != 0;
            r.push_back(i % 7 ? "1" : "0");
            for (std::size_t f = 0; f < r.size(); ++f)
                out.rawBytes += n[f] ? 0 : r[f].size();
            out.cells.push_back(std::move(r));
            out.nulls.push_back(std::move(n));
        }
        return out;
    }();
    return rows;
}

RecordSet loadServerRows()
{
    const ServerRows& rows = serverRows();
    RecordSet rs(stockLineFields());
    rs.reserveRows(kRows);
    RecordSet::Loader load(rs);
    for (std::size_t i = 0; i < rows.cells.size(); ++i) {
        for (int f = 0; f < 12; ++f) {
            // A NULL cell is passed over, so the loader gets no call for that field before
            // endRow().
            if (!rows.nulls[i][std::size_t(f)]) {
                const std::string& c = rows.cells[i][std::size_t(f)];
                load.setServerText(f, c.data(), c.size());
            }
        }
        load.endRow();
    }
    return rs;
}

void reportMemory(benchmark::State& state, const RecordSet& rs)
{
    const double raw = double(serverRows().rawBytes);
    state.counters["raw_MB"] = raw / 1e6;
    state.counters["memory_MB"] = double(rs.memoryUsage()) / 1e6;
    state.counters["memory_per_raw"] = double(rs.memoryUsage()) / raw;
    // The rate is rows times iterations over the total time: 100,000 rows in 50 ms per iteration
    // give 2,000,000 rows/s.
    state.counters["rows_per_s"] =
        benchmark::Counter(double(kRows), benchmark::Counter::kIsIterationInvariantRate);
}

void loaderFromServerText(benchmark::State& state)
{
    // Generates the text before the loop, so that the first timed iteration does not pay for it.
    serverRows();
    std::size_t memory = 0;
    for (auto _ : state) {
        RecordSet rs = loadServerRows();
        memory = rs.memoryUsage();
        benchmark::DoNotOptimize(memory);
    }
    // The loop's sets are gone by now, so one more is loaded, untimed, to be measured.
    reportMemory(state, loadServerRows());
}
BENCHMARK(loaderFromServerText)->Unit(benchmark::kMillisecond);

void appendRowOfVariants(benchmark::State& state)
{
    const RecordSet source = loadServerRows();
    // The variants are taken out of the source set beforehand, which leaves only the building of
    // the new set in the timed loop.
    std::vector<std::vector<QVariant>> rows(kRows);
    for (int r = 0; r < kRows; ++r) {
        for (int f = 0; f < 12; ++f)
            rows[std::size_t(r)].push_back(source.valueAt(r, f));
    }
    for (auto _ : state) {
        RecordSet rs(stockLineFields());
        rs.reserveRows(kRows);
        for (const auto& row : rows)
            rs.appendRow(row, false);
        benchmark::DoNotOptimize(rs.rowCount());
    }
    reportMemory(state, source);
}
BENCHMARK(appendRowOfVariants)->Unit(benchmark::kMillisecond);

void binaryPacketWrite(benchmark::State& state)
{
    const RecordSet rs = loadServerRows();
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray packet = RecordPacket::write(rs);
        size = packet.size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["packet_MB"] = double(size) / 1e6;
}
BENCHMARK(binaryPacketWrite)->Unit(benchmark::kMillisecond);

void binaryPacketRead(benchmark::State& state)
{
    // Encoded once outside the loop, so only decoding is timed.
    const QByteArray packet = RecordPacket::write(loadServerRows());
    for (auto _ : state) {
        const RecordSet rs = RecordPacket::read(packet);
        benchmark::DoNotOptimize(rs.rowCount());
    }
}
BENCHMARK(binaryPacketRead)->Unit(benchmark::kMillisecond);

}  // namespace
