/*
 * Shows a year's month summaries and acts on them by row number. showMonths() has to run first,
 * because the other methods take year, month and summary code from the rows of months_.
 * Recomputing and deleting pass mayChange() and are then done by SummaryCheckPointEditor and
 * monthsummary; neither refreshes months_, so the caller must show the months again, while
 * setLocked() updates its row itself. stagePrint() works on whatever showLines() read last.
 */
#include "substock/SummaryCheckPoint.h"

#include "core/db/SqlText.h"
#include "core/util/ThaiCalendar.h"
#include "stock/SummaryRecord.h"
#include "substock/HisDispensing.h"
#include "substock/LocalSubStock.h"
#include "substock/SummaryCheckPointEditor.h"

namespace orvane {

const QString SummaryCheckPoint::kPrintName = QStringLiteral("DS_ORVANE_SUMMARY_REPORT");
const QString SummaryCheckPoint::kPrintReport = QStringLiteral("CUSTOM-DS_ORVANE_SUMMARY_REPORT");
const QString SummaryCheckPoint::kReceiptReports = QStringLiteral("CUSTOM-ORVANE1-%");
const QString SummaryCheckPoint::kDispensingReports = QStringLiteral("CUSTOM-ORVANE2-%");
const QString SummaryCheckPoint::kHistoryReports = QStringLiteral("CUSTOM-ORVANE3-%");

using localsubstock::kDepartmentId;

SummaryCheckPoint::SummaryCheckPoint(DataSource& source, UiServices& ui, bool isAdmin)
    : source_(source), ui_(ui), isAdmin_(isAdmin)
{}

// Every year between the first and last dispensing is listed, even one without any: dates from
// November 2022 to February 2024 give 2565, 2566 and 2567. An empty table gives null dates, which
// are invalid, and so the current year alone.
QList<int> SummaryCheckPoint::years(const QDate& today)
{
    const RecordSet span =
        source_.getDataSet(QStringLiteral("select min(vstdate), max(vstdate) from opitemrece"));
    const QDate first = span.valueAt(0, 0).toDate();
    const QDate last = span.valueAt(0, 1).toDate();
    if (!first.isValid() || !last.isValid())
        return {buddhistYear(today.year())};
    QList<int> result;
    for (int y = first.year(); y <= last.year(); ++y)
        result << buddhistYear(y);
    return result;
}

RecordSet& SummaryCheckPoint::showMonths(int buddhistYear)
{
    // The column order matters: yearOf(), monthOf() and stagePrint() read columns 0 and 1 by
    // position, and the placeholder rows below list their values in this same order.
    const RecordSet stored = source_.getDataSet(
        QStringLiteral(
            "select peroid_year, peroid_month, date_summary, time_summary, ifnull(`lock`,\"N\") as `lock`, "
            "substock_summary_code, staff, \"Y\" as saved from ds_substock_summary "
            "where department_id=? and peroid_year=? order by peroid_month"),
        {kDepartmentId, QString::number(buddhistYear)});
    months_ = RecordSet(stored.fields());
    for (int month = 1; month <= 12; ++month) {
        int found = -1;
        // Months are compared as numbers, so a stored text "05" matches 5. The search ends at the
        // first match, which keeps the result at twelve rows even if a month were stored twice.
        for (int r = 0; r < stored.rowCount() && found < 0; ++r)
            if (stored.valueAt(r, 1).toInt() == month)
                found = r;
        if (found >= 0) {
            std::vector<QVariant> row;
            for (int f = 0; f < stored.fieldCount(); ++f)
                row.push_back(stored.valueAt(found, f));
            months_.appendRow(row, false);
        } else {
            // The placeholder carries the code the month would be saved under, so mayChange() and
            // recalculate() work on it like on a stored month.
            months_.appendRow(
                {QString::number(buddhistYear), monthText(month), QVariant(), QVariant(), QStringLiteral("N"),
                 summaryCode(buddhistYear, month), QVariant(), QStringLiteral("N")},
                false);
        }
    }
    months_.first();
    return months_;
}

int SummaryCheckPoint::yearOf(int monthRow) const
{
    return months_.valueAt(monthRow, 0).toInt();
}

int SummaryCheckPoint::monthOf(int monthRow) const
{
    return months_.valueAt(monthRow, 1).toInt();
}

QString SummaryCheckPoint::codeOf(int monthRow) const
{
    return months_.valueAt(monthRow, months_.requireField(u"substock_summary_code")).toString();
}

RecordSet& SummaryCheckPoint::showLines(int monthRow, const QString& search, bool onlyEmpty)
{
    // A null balance counts as 0 and so falls under onlyEmpty; a null name is compared as empty
    // text, since null would never match the pattern. stagePrint() reads the first five columns by
    // position, so their order must stay.
    lines_ = source_.getDataSet(
        QStringLiteral(
            "select name, ifnull(income,0) as income, ifnull(qty_in,0) as qty_in, "
            "ifnull(hosxp_out,0) as hosxp_out, ifnull(balance,0) as balance, icode, \"N\" as ISPrint "
            "from ds_substock_summary_detail where substock_summary_code=? and department_id=? "
            "and ifnull(name,\"\") like ? and %1 order by name")
            .arg(onlyEmpty ? QStringLiteral("ifnull(balance,0)<=0") : QStringLiteral("ifnull(balance,0)>0")),
        {monthRow < 0 ? QString() : codeOf(monthRow), kDepartmentId, sql::likeContaining(search.trimmed())});
    return lines_;
}

void SummaryCheckPoint::showHistory(int monthRow, const QString& icode, int income, int qtyIn)
{
    const MonthWindow w = MonthWindow::ofBuddhist(yearOf(monthRow), monthOf(monthRow));
    receiptsFrom_ = w.begin;
    receiptsTo_ = w.end;
    dispensingFrom_ = w.begin;
    dispensingTo_ = w.end;
    // False when the item had nothing to dispense from; both the receipts and the dispensing below
    // then come back empty.
    const bool cal = income > 0 || qtyIn > 0;
    // The condition ?=1 switches the rows off without another statement: with 0 no row matches,
    // but the result keeps its columns.
    receipts_ = source_.getDataSet(
        QStringLiteral(
            "select s.ds_substockin_date, d.qty_in, d.lot_no, d.expire_date, s.department_id, "
            "d.ds_stockin_detail_id from ds_substockin s join ds_substockin_detail d "
            "on d.ds_substockin_id=s.ds_substockin_id where s.department_id=? and d.icode=? "
            "and s.ds_substockin_date>=? and s.ds_substockin_date<? and ?=1 order by s.ds_substockin_id"),
        {kDepartmentId, icode, w.begin, w.end, int(cal)});
    // With nothing brought forward, stock exists only from the first receipt on. For May with a
    // first receipt on 10 May at 09:00, dispensing is read from then to the end of the window;
    // with an income of 5 it is read from the window's start.
    if (income <= 0 && !receipts_.isEmpty())
        dispensingFrom_ = receipts_.valueAt(0, 0).toDateTime();
    // Without anything brought forward or received nothing is read (an
    // empty period keeps the columns for the grid).
    dispensing_ =
        hisdispensing::rows(source_, icode, {dispensingFrom_, cal ? dispensingTo_ : dispensingFrom_});
    // Covers all saved months of the item, not just the year shown. The join needs the department
    // as well as the code, because summaryCode() is built from year and month alone.
    history_ = source_.getDataSet(
        QStringLiteral(
            "select h.peroid_year, m.name as month_name, ifnull(d.income,0) as income, "
            "ifnull(d.qty_in,0) as qty_in, ifnull(d.income,0)+ifnull(d.qty_in,0) as available, "
            "ifnull(d.hosxp_out,0) as hosxp_out, ifnull(d.balance,0) as balance "
            "from ds_substock_summary h join ds_substock_summary_detail d "
            "on d.substock_summary_code=h.substock_summary_code and d.department_id=h.department_id "
            "left join ds_month m on m.month_code=h.peroid_month where h.department_id=? and d.icode=? "
            "order by h.peroid_year, h.peroid_month"),
        {kDepartmentId, icode});
}

bool SummaryCheckPoint::mayChange(int monthRow)
{
    if (monthRow < 0 || monthRow >= months_.rowCount())
        return false;
    // The lock is read from the database, not from months_, so one set elsewhere since the months
    // were shown still counts. For an administrator the query is skipped.
    if (isAdmin_ || monthsummary::lockFlag(source_, codeOf(monthRow), kDepartmentId) != QLatin1String("Y"))
        return true;
    ui_.message(monthsummary::kLocked);
    return false;
}

bool SummaryCheckPoint::recalculate(int monthRow, const QString& staff)
{
    if (!mayChange(monthRow))
        return false;
    // The editor opens the month by year and month, so a month never saved can be computed too. It
    // also receives isAdmin_.
    SummaryCheckPointEditor editor(source_, isAdmin_);
    editor.open(yearOf(monthRow), monthOf(monthRow));
    editor.recalculateAndSave(staff);
    return true;
}

bool SummaryCheckPoint::remove(int monthRow, const QString& staff)
{
    if (!mayChange(monthRow))
        return false;
    monthsummary::remove(source_, codeOf(monthRow), kDepartmentId, isAdmin_, staff);
    return true;
}

bool SummaryCheckPoint::setLocked(int monthRow, bool locked, const QString& staff)
{
    if (monthRow < 0 || monthRow >= months_.rowCount())
        return false;
    // The shown row changes only after the database did; a month without a saved summary returns
    // here and keeps its "N".
    if (!monthsummary::setLock(source_, codeOf(monthRow), kDepartmentId, locked, staff))
        return false;
    months_.moveTo(monthRow);
    months_.edit();
    months_.setValue(u"lock", locked ? QStringLiteral("Y") : QStringLiteral("N"));
    months_.post();
    // The new flag is already stored, so it must not remain as a pending change of months_.
    months_.mergeChangeLog();
    return true;
}

bool SummaryCheckPoint::stagePrint(int monthRow, const QString& computerName)
{
    if (lines_.isEmpty() || monthRow < 0)
        return false;
    // Replaces this computer's earlier rows for the report in one transaction, so old and new
    // lines do not mix; other computers' rows stay.
    Transaction tx(source_);
    source_.getDataSet(QStringLiteral("delete from tempreport where reportname=? and id=?"),
                       {kPrintName, computerName});
    const QString year = months_.valueAt(monthRow, 0).toString();
    const QString month = months_.valueAt(monthRow, 1).toString();
    // num to num3 take income, qty_in, hosxp_out and balance in that order, and every row repeats
    // year and month in name1 and name2.
    for (int r = 0; r < lines_.rowCount(); ++r)
        source_.getDataSet(
            QStringLiteral(
                "insert into tempreport (reportname, id, name, num, num1, num2, num3, name1, name2) "
                "values (?,?,?,?,?,?,?,?,?)"),
            {kPrintName, computerName, lines_.valueAt(r, 0), lines_.valueAt(r, 1), lines_.valueAt(r, 2),
             lines_.valueAt(r, 3), lines_.valueAt(r, 4), year, month});
    tx.commit();
    return true;
}

}  // namespace orvane
