#pragma once

#include "core/source/DataSource.h"
#include "online/MonthSummaryRequest.h"
#include "online/SummaryLine.h"
#include "online/SummaryProgress.h"

#include <QHash>

#include <vector>

namespace orvane {

// The computation of one online month summary, set-based: each step reads
// once over the unit's department (or the one item) and works on the lines
// in memory; the first-in first-out deduction of the HIS dispensing runs in
// memory per item over one grouped read of the unit's own opitemrece. It
// writes nothing (MonthSummaryWriter saves the lines).
//
// The steps may run one by one (the maintenance panel) or as recalculate().
// Lines are kept by receipt line; a step that meets a lot without a line
// appends one. `dw`, `local` and `progress` must outlive the object.
class MonthSummary {
public:
    static const QString kIncomeAdded;   // "Income Add icode:="
    static const QString kOutAdded;      // "Out Add Icode : "
    static const QString kEmptyDropped;  // "Delete income 0 and in 0 "

    MonthSummary(DataSource& dw, DataSource& local, MonthSummaryRequest request, SummaryProgress& progress);

    // The starting lines: none for a whole month; for one item, the saved
    // lines of the month's other items.
    void start();

    void bringForward();  // "ยกมา"
    void receive();       // "รับเข้า"
    void issue();         // "จ่ายออก" (nothing in starting-balance mode)
    void settle();        // "คงเหลือ"
    void dropEmpty();     // "Delete 0"
    void dispense();      // "hosxp"
    // "Recal": the steps in order (dispensing and the second balance not in
    // starting-balance mode).
    void recalculate();

    const MonthSummaryRequest& request() const { return request_; }
    // Ordered by item, then receipt line.
    const std::vector<SummaryLine>& lines() const { return lines_; }

private:
    SummaryLine& lineFor(const LotFigures& lot, const QString& addedLog);
    void reindex();

    DataSource& dw_;
    DataSource& local_;
    MonthSummaryRequest request_;
    SummaryProgress& progress_;
    std::vector<SummaryLine> lines_;
    QHash<qint64, std::size_t> byLot_;
};

}  // namespace orvane
