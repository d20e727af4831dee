#pragma once

#include "core/util/DatePattern.h"
#include "reports/ReportLayout.h"

#include <QStringList>

#include <functional>

namespace orvane {
class DataSource;
class UiServices;
}  // namespace orvane

namespace orvane::reports {

class ReportDialogs;
class ReportEvents;
class ReportFunctions;
class ReportRecordSets;
struct StoredReport;

// What a print's functions and event code talk to besides its data source:
// the user, the print's windows, the local database (GetSQLSubQueryData)
// and the values GetUserParameter reads.
struct PrintServices {
    UiServices& ui;
    ReportDialogs& dialogs;
    DataSource& local;
    bool online = false;
    std::function<QString(int)> userParameter;
};

// One print of a stored report over a data source (the local database or
// the data-centre server): the values go into the SQL (ParameterBinding),
// the rows feed "DBPipeline", expressions get the source's report functions,
// and the template is laid out. The source must outlive the object.
// Throws ReportError, ReportFormatError, ExpressionError, ScriptError and
// DatabaseError.
class StoredReportPrint {
public:
    StoredReportPrint(DataSource& source, DateFormatSettings dates);

    // With the 42 report functions of the path and the template's event code.
    ReportLayout layOut(const StoredReport& report, const QStringList& values, const PrintServices& services);
    // The same over given record sets (the rows go to "DBPipeline"),
    // functions and event code (`events` may be null).
    ReportLayout layOut(const StoredReport& report, const QStringList& values, ReportRecordSets& recordSets,
                        const ReportFunctions& functions, ReportEvents* events);

private:
    DataSource& source_;
    DateFormatSettings dates_;
};

}  // namespace orvane::reports
