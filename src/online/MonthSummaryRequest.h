#pragma once

#include "core/util/ThaiCalendar.h"

#include <QString>

namespace orvane {

// Which summary to compute: a unit's month (BE year and month), the fiscal
// year written on its rows, optionally one item, and whether the month is a
// starting balance (no issues, no dispensing counted).
struct MonthSummaryRequest {
    qint64 departmentId = 0;
    int year = 0;        // Buddhist era
    int month = 0;       // 1..12
    QString budgetYear;  // empty: the month's own fiscal year
    QString icode;       // empty: the whole month
    bool beginStock = false;

    QString code() const { return summaryCode(year, month); }
    QString budgetYearText() const
    {
        return budgetYear.isEmpty() ? QString::number(fiscalYear(year, month)) : budgetYear;
    }
    MonthWindow window() const { return MonthWindow::ofBuddhist(year, month); }
    bool oneItem() const { return !icode.isEmpty(); }
    // The calendar month before (January 2567 gives December 2566).
    MonthSummaryRequest previous() const
    {
        MonthSummaryRequest p = *this;
        p.year = month == 1 ? year - 1 : year;
        p.month = month == 1 ? 12 : month - 1;
        return p;
    }
};

}  // namespace orvane
