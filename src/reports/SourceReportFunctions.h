#pragma once

#include "reports/ReportFunctions.h"

#include <QStringList>

namespace orvane {
class DataSource;
}

namespace orvane::reports {

// The report functions that read the print path's database, for
// expressions: HospitalName(), GetSQLStringData(sql), GetSQLIntegerData(sql),
// GetSQLDoubleData(sql), and GetUserParameter(i), the print's value i
// (from 0). Reads that fail give the empty value of their kind.
class SourceReportFunctions : public ReportFunctions {
public:
    SourceReportFunctions(DataSource& source, QStringList values)
        : source_(source), values_(std::move(values))
    {}
    std::optional<QVariant> call(const QString& name, const QVariantList& args) const override;

private:
    DataSource& source_;
    QStringList values_;
};

}  // namespace orvane::reports
