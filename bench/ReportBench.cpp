/*
 * Times a stock card report from its template to page layout and on to a PDF file. Each benchmark
 * reads the template and builds the card rows once, binds them to the main pipeline, and repeats
 * only layout and writing in its loop. Layout alone and layout with PDF are timed apart, and a
 * third benchmark alternates them to get a steadier ratio. The program has its own main because
 * the Qt application object must exist before a benchmark lays out text.
 */
#include "core/data/RecordSet.h"
#include "core/util/HeapSettings.h"
#include "reports/ReportFunctions.h"
#include "reports/ReportLayoutEngine.h"
#include "reports/ReportPdfWriter.h"
#include "reports/ReportPipeline.h"
#include "reports/ReportTemplateFormat.h"
#include "reports/StoredReportFile.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

using namespace orvane;
using namespace orvane::reports;

namespace {

// The starter stock card over a card of `lines` movements of one item in
// two sub-stocks, as its SQL would return them.
RecordSet stockCard(int lines)
{
    // appendRow below gives its values by position, so they must follow this column order.
    RecordSet rows({{QStringLiteral("ds_substockcard_id"), FieldType::Int32},
                    {QStringLiteral("inv_datetime"), FieldType::DateTime},
                    {QStringLiteral("inv_name"), FieldType::String, 20},
                    {QStringLiteral("lot_no"), FieldType::String, 50},
                    {QStringLiteral("income"), FieldType::Int32},
                    {QStringLiteral("qty_in"), FieldType::Int32},
                    {QStringLiteral("qty_out"), FieldType::Int32},
                    {QStringLiteral("balance"), FieldType::Int32},
                    {QStringLiteral("department_id"), FieldType::Int32},
                    {QStringLiteral("department_name"), FieldType::String, 200},
                    {QStringLiteral("icode"), FieldType::String, 7},
                    {QStringLiteral("item_name"), FieldType::String, 200},
                    {QStringLiteral("units"), FieldType::String, 50}});
    qint64 balance = 0;
    const QDateTime start(QDate(2023, 10, 1), QTime(9, 0));
    for (int i = 0; i < lines; ++i) {
        // One movement in four is a receipt and the rest are issues, so the balance soon goes
        // below zero: 0 + 5 = 5, then 5 - 6 = -1, then -1 - 7 = -8.
        const bool in = i % 4 == 0;
        const qint64 qty = 5 + i % 97;
        // The balance before this movement, taken before the next line changes it.
        const qint64 income = balance;
        balance += in ? qty : -qty;
        rows.appendRow(
            {qint64(i + 1), start.addSecs(qint64(i) * 3600),
             in ? QStringLiteral("รับเข้า") : QStringLiteral("จ่ายออก"),
             QStringLiteral("L%1").arg(10000 + i / 50), income, in ? qty : 0, in ? 0 : qty, balance,
             qint64(i < lines / 2 ? 2 : 3),
             i < lines / 2 ? QStringLiteral("คลังยาย่อย รพ.สต.บ้านหนองบัว") : QStringLiteral("ห้องจ่ายยา"),
             QStringLiteral("1000001"), QStringLiteral("พาราเซตามอล 500 มก."), QStringLiteral("เม็ด")},
            false);
    }
    return rows;
}

// The unit's name as the print path's functions would read it.
class UnitFunctions : public ReportFunctions {
public:
    // Answers HospitalName alone, ignoring its arguments; any other name gives nullopt.
    std::optional<QVariant> call(const QString& name, const QVariantList&) const override
    {
        if (name == QLatin1String("HospitalName")) {
            return QVariant(QStringLiteral("โรงพยาบาลส่งเสริมสุขภาพตำบลบ้านหนองบัว"));
        }
        return std::nullopt;
    }
};

ReportLayout layOut(const ReportTemplate& layoutTemplate, const ReportData& data)
{
    // Declared before the engine, which is given its address, so that it is destroyed after the
    // engine.
    const UnitFunctions functions;
    // The Thai locale is fixed here, so the date format does not depend on the machine's settings.
    ReportLayoutEngine engine(layoutTemplate, data, DateFormatSettings::fromLocale(QLocale(QLocale::Thai)));
    engine.setFunctions(&functions);
    return engine.run();
}

// The starter stock card report's template.
ReportTemplate stockCardTemplate()
{
    // The path is compiled in from the source tree, so the benchmark needs that tree at run time.
    const auto starters = StoredReportFile::readFolder(QStringLiteral(ORVANE_SOURCE_DIR "/schema/reports"));
    // Takes the first report with this name prefix. The folder must hold at least one, because the
    // result is used directly.
    const auto it = std::find_if(starters.begin(), starters.end(), [](const StoredReport& r) {
        return r.name.startsWith(QLatin1String("CUSTOM-ORVANE3-"));
    });
    return ReportTemplateFormat::read(it->templateText);
}

void stockCardToPdf(benchmark::State& state)
{
    const ReportTemplate layoutTemplate = stockCardTemplate();
    const RecordSet rows = stockCard(int(state.range(0)));
    ReportData data;
    data.bind(mainPipelineName(), rows);
    // Removed with its contents when the function ends; each iteration writes to the same path in
    // it.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("card.pdf"));
    std::size_t pages = 0;
    for (auto _ : state) {
        const ReportLayout layout = layOut(layoutTemplate, data);
        ReportPdfWriter::write(layout, pdf);
        pages = layout.pages.size();
    }
    state.counters["pages"] = double(pages);
    // Uses the last iteration's page count, which stands for all of them because the input does
    // not change.
    state.counters["pages_per_second"] =
        benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["lines_per_second"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

void stockCardLayoutOnly(benchmark::State& state)
{
    const ReportTemplate layoutTemplate = stockCardTemplate();
    const RecordSet rows = stockCard(int(state.range(0)));
    ReportData data;
    data.bind(mainPipelineName(), rows);
    for (auto _ : state) {
        benchmark::DoNotOptimize(layOut(layoutTemplate, data));
    }
}

// Both in turn within each iteration, so that both see the same load of the
// machine: pdf_over_layout is their ratio.
void stockCardPdfOverLayout(benchmark::State& state)
{
    const ReportTemplate layoutTemplate = stockCardTemplate();
    const RecordSet rows = stockCard(int(state.range(0)));
    ReportData data;
    data.bind(mainPipelineName(), rows);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("card.pdf"));
    const auto since = [](std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double layoutSeconds = 0;
    double pdfSeconds = 0;
    for (auto _ : state) {
        // The PDF half makes a layout of its own, so its time is layout plus writing. If layout
        // takes 100 ms and writing 25 ms, pdf_over_layout is 1.25; the writer's own share is the
        // part above 1.
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(layOut(layoutTemplate, data));
        layoutSeconds += since(start);
        start = std::chrono::steady_clock::now();
        ReportPdfWriter::write(layOut(layoutTemplate, data), pdf);
        pdfSeconds += since(start);
    }
    const double n = double(state.iterations());
    state.counters["layout_ms"] = 1000 * layoutSeconds / n;
    state.counters["pdf_ms"] = 1000 * pdfSeconds / n;
    state.counters["pdf_over_layout"] = pdfSeconds / layoutSeconds;
}

}  // namespace

// The argument is the number of card lines, read back through state.range(0). With UseRealTime the
// rates are worked out from wall-clock time.
BENCHMARK(stockCardToPdf)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(stockCardLayoutOnly)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(stockCardPdfOverLayout)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Text layout needs a QGuiApplication; it lives for the whole run.
int main(int argc, char** argv)
{
    orvane::keepHeapForLargeResults();
    // Must come before the QGuiApplication, which picks its platform plugin as it is constructed.
    // Offscreen lets it run without a display; a value already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
