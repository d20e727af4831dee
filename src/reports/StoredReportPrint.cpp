#include "reports/StoredReportPrint.h"

#include "core/source/DataSource.h"
#include "reports/ParameterBinding.h"
#include "reports/ReportError.h"
#include "reports/ReportLayoutEngine.h"
#include "reports/ReportPipeline.h"
#include "reports/ReportTemplateFormat.h"
#include "reports/SourceReportFunctions.h"
#include "reports/StoredReport.h"

namespace orvane::reports {

StoredReportPrint::StoredReportPrint(DataSource& source, DateFormatSettings dates)
    : source_(source), dates_(std::move(dates))
{}

ReportLayout StoredReportPrint::layOut(const StoredReport& report, const QStringList& values,
                                       const std::optional<QStringList>& userParameters)
{
    if (report.templateText.trimmed().isEmpty()) {
        throw ReportError(QStringLiteral("Report %1 has no template").arg(report.name).toStdString());
    }
    const ReportTemplate layout = ReportTemplateFormat::read(report.templateText);
    const BoundStatement statement =
        ParameterBinding::bind(report.sqltext, ParameterEntry::parse(report.sqlparam), values);
    const RecordSet rows = source_.getDataSet(statement.sql, statement.params);
    ReportData data;
    data.bind(mainPipelineName(), rows);
    const SourceReportFunctions functions(source_, userParameters.value_or(values));
    ReportLayoutEngine engine(layout, data, dates_);
    engine.setFunctions(&functions);
    engine.setEvents(events_);
    ReportLayout result = engine.run();
    result.name = report.name;
    return result;
}

}  // namespace orvane::reports
