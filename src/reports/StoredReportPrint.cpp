/*
 * Lays out one stored report. The template is parsed, the values are bound into the SQL, the rows
 * go to the main record set, and the layout engine runs over them with the report functions and
 * event code. The first layOut builds those helpers for one print and hands over to the second,
 * which does the work on helpers it is given.
 */
#include "reports/StoredReportPrint.h"

#include "core/source/DataSource.h"
#include "reports/ParameterBinding.h"
#include "reports/ReportError.h"
#include "reports/ReportFunctionLibrary.h"
#include "reports/ReportLayoutEngine.h"
#include "reports/ReportPipeline.h"
#include "reports/ReportRecordSets.h"
#include "reports/ReportTemplateFormat.h"
#include "reports/ScriptReportEvents.h"
#include "reports/StoredReport.h"

namespace orvane::reports {

StoredReportPrint::StoredReportPrint(DataSource& source, DateFormatSettings dates)
    : source_(source), dates_(std::move(dates))
{}

ReportLayout StoredReportPrint::layOut(const StoredReport& report, const QStringList& values,
                                       const PrintServices& services)
{
    // Declaration order matters: the functions are built over the record sets and the events over
    // the functions, so destruction in reverse order keeps what each one uses alive.
    ReportRecordSets recordSets;
    const ReportFunctionLibrary functions({source_, services.local, services.ui, services.dialogs, recordSets,
                                           services.userParameter, dates_, services.online});
    ScriptReportEvents events(&services.ui, &functions);
    return layOut(report, values, recordSets, functions, &events);
}

ReportLayout StoredReportPrint::layOut(const StoredReport& report, const QStringList& values,
                                       ReportRecordSets& recordSets, const ReportFunctions& functions,
                                       ReportEvents* events)
{
    if (report.templateText.trimmed().isEmpty()) {
        throw ReportError(QStringLiteral("Report %1 has no template").arg(report.name).toStdString());
    }
    // Template and parameters are read before the query runs, so an error in them costs no
    // database read.
    const ReportTemplate layout = ReportTemplateFormat::read(report.templateText);
    const BoundStatement statement =
        ParameterBinding::bind(report.sqltext, ParameterEntry::parse(report.sqlparam), values);
    recordSets.main() = source_.getDataSet(statement.sql, statement.params);
    ReportLayoutEngine engine(layout, recordSets.data(), dates_);
    engine.setFunctions(&functions);
    engine.setEvents(events);
    ReportLayout result = engine.run();
    result.name = report.name;
    RecordSet& rows = recordSets.main();
    // Layout may have left the cursor on another row, so it goes back to the first; without rows
    // or without this column the document number stays unset.
    if (!rows.isEmpty() && rows.fieldIndex(u"ds_doc_no") >= 0) {
        rows.first();
        result.documentNumber = rows.value(u"ds_doc_no").toString();
    }
    return result;
}

}  // namespace orvane::reports
