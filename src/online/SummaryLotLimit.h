#pragma once

#include "stock/IssueLimit.h"

#include <QDateTime>

namespace orvane {

// The online sub-stock's issue limit: the lot picker offers the receipt
// lines (ds_substockin_detail_id) of the unit's latest period summary with
// their summary balance; what an issue may take is that balance less the
// issues from the receipt line that the summary does not contain — those
// dated after the summary's month and those entered after the summary was
// computed (ds_substock_summary_computed) — so two issues made from one
// summary cannot together take more than it holds. A receipt line missing
// from the latest summary holds nothing.
class SummaryLotLimit : public IssueLimit {
public:
    QString lotOf(const CardMovement& issue) const override;
    QHash<QString, int> available(DataSource& source, const std::vector<CardMovement>& issues) const override;
};

// The code of the unit's latest summary, as a subquery; its one parameter is
// the department.
QString latestSummaryCodeSql();
// Rows ds_substockin_detail_id, issued: what the unit has issued from each
// receipt line since its latest summary (the issues the summary does not
// contain). `lineCondition` (empty, or " and ..." on od.ds_substockin_detail_id)
// narrows the receipt lines. Parameters: the department three times, then
// those of `lineCondition`.
QString issuedSinceLatestSummarySql(const QString& lineCondition = {});

// Records that the unit's summary `summaryCode` was computed at `when`; the
// month summary calls it in the transaction that writes the summary.
void recordSummaryComputed(DataSource& dw, qint64 departmentId, const QString& summaryCode,
                           const QDateTime& when);

}  // namespace orvane
