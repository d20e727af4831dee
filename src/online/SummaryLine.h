#pragma once

#include "core/data/FieldType.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace orvane {

// One line of an online month summary: one lot (the sub-stock receipt line
// ds_substockin_detail_id) of one unit and month, as ds_substock_summary_detail
// holds it. An empty optional is a column left null: the steps below set only
// what their rule names, so a lot only brought forward keeps qty_in null.
struct SummaryLine {
    qint64 lotId = 0;  // ds_substockin_detail_id
    QString icode;
    QString lotNo;     // the receipt line's lot_no, blanks trimmed
    QDate expireDate;  // invalid: null
    QString budgetYear;

    std::optional<int> income, qtyIn, qtyOut, hosxpOut, hosxpOver, balance;
    std::optional<double> unitIncomePriceAvg, incomePrice;
    std::optional<double> unitInPriceAvg, inPrice;
    std::optional<double> unitOutPriceAvg, outPrice;
    std::optional<double> unitHosxpOutPriceAvg, hosxpPrice;
    std::optional<double> unitBalancePriceAvg, balancePrice;

    bool operator==(const SummaryLine&) const = default;
};

// What one step reads for a lot: the previous month's line ("ยกมา"), a
// receipt line of the month ("รับเข้า"), the month's issues from a receipt
// line summed ("จ่ายออก").
struct LotFigures {
    qint64 lotId = 0;
    QString icode;
    QString lotNo;
    QDate expireDate;
    std::optional<int> quantity;  // previous balance, qty_in received, qty_out issued
    std::optional<double> price;  // previous unit_balance_price_avg, in_price, the receipt's in_price
};

// The arithmetic of the steps on one line; the set-based computation and the
// step-by-step reference share it, so they differ only in how they read.
namespace summarystep {

// A line appended for a lot that has none yet.
SummaryLine newLine(const LotFigures& lot, const QString& budgetYear);

// "ยกมา": the previous balance brought forward with its unit value.
void bringForward(SummaryLine& line, const LotFigures& previous);
// "รับเข้า": the receipt line's quantity (free goods not counted) and cost.
void receive(SummaryLine& line, const LotFigures& receipt);
// "จ่ายออก": the month's issues to other receivers from the lot.
void issue(SummaryLine& line, const LotFigures& issued);
// "คงเหลือ": balance and values.
void settle(SummaryLine& line);
// "Delete 0": a lot neither brought forward nor received (issues only).
bool isEmptyLot(const SummaryLine& line);
// "hosxp": deducts one item's dispensing of the month first-in first-out over
// its lines, given oldest receipt line first. A lot offers what it has
// (brought forward + received), never less than 0; what no lot covers is
// added to the last line, which then goes below zero.
void dispense(const std::vector<SummaryLine*>& itemLines, qint64 dispensed);

}  // namespace summarystep

// The columns of ds_substock_summary_detail that the summary writes, in one
// table: name, type and how a line gives and takes its value.
struct SummaryColumn {
    const char* name;
    QVariant (*get)(const SummaryLine&);
    void (*set)(SummaryLine&, const QVariant&);
    FieldType type;
};
const std::vector<SummaryColumn>& summaryColumns();

// Lines ordered as the summary keeps them: by item, then receipt line.
void sortSummaryLines(std::vector<SummaryLine>& lines);

}  // namespace orvane
