#pragma once

#include "core/source/DataSource.h"
#include "core/util/ThaiCalendar.h"
#include "substock/SubStockSummaryLine.h"

#include <vector>

namespace orvane {

// The computation of the local sub-stock's month summary, set-based: each
// step reads once over all items and works on the lines in memory.
//
//   bringForward  "ยกมา": income = the item's balance in the previous
//                 month's summary, where that balance is not 0 (other lines
//                 keep theirs: a starting balance stays);
//   receive       "รับเข้า": qtyIn = the month's receipts of the item (free
//                 goods not counted), where it has any;
//   dispense      "จ่าย HOSxP": hosxpOut = the month's HIS dispensing; for an
//                 item with nothing brought forward only the dispensing from
//                 its first receipt of the month on, and none without
//                 receipts; then balance.
//
// The month is the half-open window of its days (ThaiCalendar). Reads throw
// DatabaseError; nothing is written (SummaryCheckPointEditor saves).
// `source` outlives the object.
class SubStockMonthSummary {
public:
    SubStockMonthSummary(DataSource& source, int buddhistYear, int month);

    int year() const { return year_; }
    int month() const { return month_; }
    QString code() const { return summaryCode(year_, month_); }
    MonthWindow window() const { return MonthWindow::ofBuddhist(year_, month_); }

    // The saved lines of the month in order of name, then "สร้างรายการ": a
    // zero line for every item in use without one.
    void load();
    void createLines();

    void bringForward();
    void receive();
    void dispense();
    // "Recal": the three steps in order.
    void recalculate();

    std::vector<SubStockSummaryLine>& lines() { return lines_; }
    const std::vector<SubStockSummaryLine>& lines() const { return lines_; }

private:
    DataSource& source_;
    int year_;
    int month_;
    std::vector<SubStockSummaryLine> lines_;
};

// The same three steps one item at a time, a few reads per item: the
// yardstick of the set-based computation in its test and benchmark.
void recalculateItemByItem(DataSource& source, int buddhistYear, int month,
                           std::vector<SubStockSummaryLine>& lines);

}  // namespace orvane
