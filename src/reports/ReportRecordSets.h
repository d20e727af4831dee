#pragma once

#include "core/data/RecordSet.h"
#include "reports/ReportPipeline.h"

#include <array>

namespace orvane::reports {

// The record sets of one print: "DBPipeline" (ReportCDS) and the ten link
// pipelines, each a stable object that ChangeReportSQL and
// ChangeDBPipeLineLinkNSQL refill. data() binds all eleven by name.
class ReportRecordSets {
public:
    ReportRecordSets();
    ReportRecordSets(const ReportRecordSets&) = delete;
    ReportRecordSets& operator=(const ReportRecordSets&) = delete;

    RecordSet& main() { return sets_[0]; }
    RecordSet& link(int number);  // 1..10; throws std::out_of_range
    const ReportData& data() const { return data_; }

private:
    std::array<RecordSet, 11> sets_;
    ReportData data_;
};

}  // namespace orvane::reports
