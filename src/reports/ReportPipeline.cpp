/*
 * Passes reads on to a borrowed record set, so refilled rows show without a new bind, and keeps
 * pipelines by name. Binding a name again destroys its earlier pipeline, and pointers that
 * pipeline() gave out for it become invalid.
 */
#include "reports/ReportPipeline.h"

#include "core/data/RecordSet.h"

namespace orvane::reports {

int RecordSetPipeline::rowCount() const
{
    return rows_.rowCount();
}

int RecordSetPipeline::fieldIndex(const QString& name) const
{
    return rows_.fieldIndex(name);
}

QVariant RecordSetPipeline::value(int row, int field) const
{
    return rows_.valueAt(row, field);
}

void ReportData::bind(const QString& name, const RecordSet& rows)
{
    pipelines_[name] = std::make_unique<RecordSetPipeline>(rows);
}

void ReportData::bind(const QString& name, std::unique_ptr<ReportPipeline> pipeline)
{
    pipelines_[name] = std::move(pipeline);
}

const ReportPipeline* ReportData::pipeline(const QString& name) const
{
    const auto it = pipelines_.find(name);
    return it == pipelines_.end() ? nullptr : it->second.get();
}

}  // namespace orvane::reports
