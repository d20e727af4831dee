#include "core/data/RecordSet.h"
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

using namespace orvane;
using namespace orvane::reports;

namespace {

// The starter stock card over a card of `lines` movements of one item in
// two sub-stocks, as its SQL would return them.
RecordSet stockCard(int lines)
{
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
        const bool in = i % 4 == 0;
        const qint64 qty = 5 + i % 97;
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
    const UnitFunctions functions;
    ReportLayoutEngine engine(layoutTemplate, data, DateFormatSettings::fromLocale(QLocale(QLocale::Thai)));
    engine.setFunctions(&functions);
    return engine.run();
}

// The starter stock card report's template.
ReportTemplate stockCardTemplate()
{
    const auto starters = StoredReportFile::readFolder(QStringLiteral(ORVANE_SOURCE_DIR "/schema/reports"));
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
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("card.pdf"));
    std::size_t pages = 0;
    for (auto _ : state) {
        const ReportLayout layout = layOut(layoutTemplate, data);
        ReportPdfWriter::write(layout, pdf);
        pages = layout.pages.size();
    }
    state.counters["pages"] = double(pages);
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

}  // namespace

BENCHMARK(stockCardToPdf)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(stockCardLayoutOnly)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Text layout needs a QGuiApplication; it lives for the whole run.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
