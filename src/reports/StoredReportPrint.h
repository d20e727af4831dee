#pragma once

#include "core/util/DatePattern.h"
#include "reports/ReportLayout.h"

#include <QStringList>

#include <optional>

namespace orvane {
class DataSource;
}

namespace orvane::reports {

class ReportEvents;
class ReportFunctions;
class ReportRecordSets;
struct StoredReport;

// One print of a stored report over a data source (the local database or
// the data-centre server): the values go into the SQL (ParameterBinding),
// the rows feed "DBPipeline", expressions get the source's report functions,
// and the template is laid out. The source must outlive the object.
// Throws ReportError, ReportFormatError, ExpressionError and DatabaseError.
class StoredReportPrint {
public:
    StoredReportPrint(DataSource& source, DateFormatSettings dates);

    void setEvents(ReportEvents* events) { events_ = events; }
    // `values` go into the SQL; GetUserParameter reads `userParameters`
    // (the values file of the print), the values themselves when not given.
    ReportLayout layOut(const StoredReport& report, const QStringList& values,
                        const std::optional<QStringList>& userParameters = std::nullopt);
    // The same over the print's record sets (the rows go to "DBPipeline")
    // with the print path's functions, which may refill the record sets.
    ReportLayout layOut(const StoredReport& report, const QStringList& values, ReportRecordSets& recordSets,
                        const ReportFunctions& functions);

private:
    DataSource& source_;
    DateFormatSettings dates_;
    ReportEvents* events_ = nullptr;
};

}  // namespace orvane::reports
