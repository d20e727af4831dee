/*
 * Shows a department's monthly stock summaries for a fiscal year, drills down to lots, items and
 * one item's history, and guards locking, removal and recomputation. The calls build on each
 * other: a department is chosen, showMonths() fills months_, and the row numbers passed to the
 * other methods index that set. showLines() remembers its month for stagePrint(), which copies the
 * lot lines to a report table. Summaries come from dw_, while the patients' dispensing comes from
 * local_.
 */
#include "online/DwSummaryCheckPoint.h"

#include "core/app/PasscodePrompt.h"
#include "core/db/SqlText.h"
#include "online/MonthSummaryWriter.h"
#include "online/SummaryReads.h"
#include "stock/IssueLimit.h"
#include "stock/ItemDisplayName.h"

namespace orvane {

const QString DwSummaryCheckPoint::kChooseItemFirst = QStringLiteral("เลือกรายการสินค้าก่อน");
const QString DwSummaryCheckPoint::kOwnDepartmentOnly =
    QStringLiteral("ล็อกหรือปลดล็อกได้เฉพาะสรุปยอดของหน่วยงานตนเอง");
const QString DwSummaryCheckPoint::kAll = QStringLiteral("ALL");
const QString DwSummaryCheckPoint::kPrintName = QStringLiteral("DS_ORVANE_SUMMARY_REPORT");
const QString DwSummaryCheckPoint::kPrintReport = QStringLiteral("CUSTOM-DS_ORVANE_SUMMARY_REPORT");

namespace {

// October to December first: the months of a fiscal year in its order.
constexpr int kFiscalMonths[] = {10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9};

QString moment(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

}  // namespace

DwSummaryCheckPoint::DwSummaryCheckPoint(DataSource& dw, DataSource& local, const SessionState& session,
                                         UiServices& ui, bool isAdmin)
    : dw_(dw), local_(local), session_(session), ui_(ui), isAdmin_(isAdmin)
{}

// Runs from 2557 to one year past the current Buddhist year, because October to December already
// belong to the next fiscal year. In 2024, which is 2567, the last entry is 2568.
QList<int> DwSummaryCheckPoint::fiscalYears(const QDate& today)
{
    QList<int> years;
    for (int y = 2557; y <= buddhistYear(today.year()) + 1; ++y)
        years << y;
    return years;
}

void DwSummaryCheckPoint::open()
{
    // The session's department by its name, as chooseDepartment() finds it,
    // in one call.
    const RecordSet own = dw_.getDataSet(
        QStringLiteral("select s.department_name, (select min(d.department_id) from stock_department d "
                       "where d.department_name=s.department_name) from stock_department s "
                       "where s.department_id=?"),
        {session_.dwDepartmentId});
    // Without a matching department the list holds one empty name and the id becomes 0. When
    // several departments share the name, the lowest id is used, as the ordering in
    // chooseDepartment() also ensures.
    departmentNames_ = QStringList{own.isEmpty() ? QString() : own.valueAt(0, 0).toString()};
    readDepartment(own.isEmpty() || own.valueAt(0, 1).isNull() ? 0 : own.valueAt(0, 1).toLongLong());
}

void DwSummaryCheckPoint::chooseDepartment(const QString& name)
{
    const QVariant id =
        dw_.sqlData(QStringLiteral("select department_id from stock_department where department_name=? "
                                   "order by department_id limit 1"),
                    {name});
    readDepartment(id.isValid() && !id.isNull() ? id.toLongLong() : 0);
}

// Groups belong to a department, so the group filter goes back to all. The months and lines
// already loaded are not cleared; showMonths() has to be called to bring them in step with the new
// department.
void DwSummaryCheckPoint::readDepartment(qint64 id)
{
    departmentId_ = id;
    groupNames_ =
        QStringList{kAll} +
        dw_.sqlList(QStringLiteral("select name from ds_subdrugtype where department_id=? order by name"),
                    {id});
    group_ = kAll;
}

// A refused passcode changes nothing. Otherwise the first department of the new list is chosen at
// once, so that the id and groups match what the list shows first.
bool DwSummaryCheckPoint::showAllDepartments(const DeploymentSettings& deployment)
{
    if (!askToolPasscode(ui_, deployment))
        return false;
    departmentNames_ =
        dw_.sqlList(QStringLiteral("select department_name from stock_department order by department_name"));
    if (!departmentNames_.isEmpty())
        chooseDepartment(departmentNames_.first());
    return true;
}

// Gives twelve rows, stored or not. Fiscal year 2568 starts on 1 October 2024 and ends before 1
// October 2025, so October to December carry the year 2567 and January to September 2568.
RecordSet& DwSummaryCheckPoint::showMonths(int fiscalYear)
{
    fiscalYear_ = fiscalYear;
    const QDate first(gregorianYear(fiscalYear) - 1, 10, 1);
    // Columns 0 and 1, year and month, are read by position in other methods, so their place in
    // this select must not change.
    RecordSet stored =
        dw_.getDataSet(QStringLiteral("select peroid_year, peroid_month, date_summary, time_summary, `lock`, "
                                      "substock_summary_code, staff, 'Y' as saved from ds_substock_summary "
                                      "where department_id=? and date_summary>=? and date_summary<? "
                                      "order by peroid_year, peroid_month"),
                       {departmentId_, first, first.addYears(1)});
    months_ = RecordSet(stored.fields());
    for (int month : kFiscalMonths) {
        const int year = buddhistYear(month >= 10 ? first.year() : first.year() + 1);
        // Only the month is compared, since the date range above already limits the rows to one
        // fiscal year. The first match wins.
        int found = -1;
        for (int r = 0; r < stored.rowCount() && found < 0; ++r)
            if (stored.valueAt(r, 1).toString() == monthText(month))
                found = r;
        if (found >= 0) {
            std::vector<QVariant> row;
            for (int f = 0; f < stored.fieldCount(); ++f)
                row.push_back(stored.valueAt(found, f));
            months_.appendRow(row, false);
        } else {
            // The values must follow the column order of the select above. A month not yet stored
            // is unlocked and marked N in saved, but has its summary code already, so codeOf()
            // works on it too.
            months_.appendRow(
                {QString::number(year), monthText(month), QVariant(), QVariant(), QStringLiteral("N"),
                 summaryCode(year, month), QVariant(), QStringLiteral("N")},
                false);
        }
    }
    return months_;
}

QString DwSummaryCheckPoint::codeOf(int monthRow) const
{
    return months_.valueAt(monthRow, months_.requireField(u"substock_summary_code")).toString();
}

// Zero, negative and null balances all count as empty. The condition names the alias d, so it fits
// only where the summary detail table is called that.
QString DwSummaryCheckPoint::lineFilter() const
{
    return onlyEmpty_ ? QStringLiteral(" and ifnull(d.balance,0)<=0") : QString();
}

// Returns a condition and appends its values to params, so the caller must place the text after
// its own question marks. It relies on the joins p and g that showLines() adds; alias names the
// table carrying icode. The item code stands in for a missing name, because a null name would
// never match the like and the item would vanish from the list.
QString DwSummaryCheckPoint::itemFilters(const QString& alias, SqlParams& params) const
{
    QString where =
        QStringLiteral("ifnull(%1,%2.icode) like ?").arg(itemDisplayNameSql(QStringLiteral("p")), alias);
    params << sql::likeContaining(search_);
    if (!group_.isEmpty() && group_ != kAll) {
        where += QStringLiteral(" and g.name=?");
        params << group_;
    }
    return where;
}

void DwSummaryCheckPoint::showLines(int monthRow)
{
    linesMonth_ = monthRow;
    const QString item = QStringLiteral(
        "left join ds_subproduct p on p.icode=%1.icode and p.department_id=%1.department_id "
        "left join ds_subdrugtype g on g.sub_drugtype_code=p.sub_drugtype_code and "
        "g.department_id=p.department_id ");
    // The alias is still open here: the first arg fills %1 and leaves %2, which name.arg()
    // replaces with d or t below.
    const QString name = QStringLiteral("ifnull(%1,%2.icode)").arg(itemDisplayNameSql(QStringLiteral("p")));
    // The code is built from year and month alone, so departments can share it; the department
    // must be tested with it.
    const QString ofMonth = QStringLiteral("d.substock_summary_code=? and d.department_id=?");
    SqlParams params{codeOf(monthRow), departmentId_};
    // One row per summary line. The expiry date of the receipt line is preferred, and the
    // summary's own is used when the receipt line is missing or has none.
    perLot_ = dw_.getDataSet(
        QStringLiteral(
            "select %1 as name, g.name as subdrugtype_name, p.sub_drugtype_code, "
            "ifnull(r.expire_date,d.expire_date) as receipt_expire_date, d.*, 'N' as ISPrint "
            "from ds_substock_summary_detail d %2"
            "left join ds_substockin_detail r on r.ds_substockin_detail_id=d.ds_substockin_detail_id "
            "where %3%4 and %5 order by d.icode, d.lot_no, d.ds_substockin_detail_id")
            .arg(name.arg(QStringLiteral("d")), item.arg(QStringLiteral("d")), ofMonth, lineFilter(),
                 itemFilters(QStringLiteral("d"), params)),
        params);
    // Each item's lines are summed first; its name and group are joined once.
    SqlParams itemParams{codeOf(monthRow), departmentId_};
    // One row per item. The filter for empty lines works before the summing: with lots of 0 and 5
    // and that filter on, the item appears with a balance of 0, from the first lot alone. Nulls
    // are summed as 0, and the expiry date is the latest among the lines.
    perItem_ = dw_.getDataSet(
        QStringLiteral(
            "select t.icode, %1 as name, g.name as subdrugtype_name, p.sub_drugtype_code, t.expire_date, "
            "t.income, t.income_price, t.qty_in, t.in_price, t.hosxp_out, t.hosxp_price, t.qty_out, "
            "t.out_price, t.balance, t.balance_price, t.hosxp_over, 'N' as ISPrint "
            "from (select d.icode, d.department_id, max(d.expire_date) as expire_date, "
            "sum(ifnull(d.income,0)) as income, sum(ifnull(d.income_price,0)) as income_price, "
            "sum(ifnull(d.qty_in,0)) as qty_in, sum(ifnull(d.in_price,0)) as in_price, "
            "sum(ifnull(d.hosxp_out,0)) as hosxp_out, sum(ifnull(d.hosxp_price,0)) as hosxp_price, "
            "sum(ifnull(d.qty_out,0)) as qty_out, sum(ifnull(d.out_price,0)) as out_price, "
            "sum(ifnull(d.balance,0)) as balance, sum(ifnull(d.balance_price,0)) as balance_price, "
            "max(d.hosxp_over) as hosxp_over from ds_substock_summary_detail d where %3%4 "
            "group by d.icode, d.department_id) t %2where %5 order by t.icode")
            .arg(name.arg(QStringLiteral("t")), item.arg(QStringLiteral("t")), ofMonth, lineFilter(),
                 itemFilters(QStringLiteral("t"), itemParams)),
        itemParams);
}

// Fills the five history sets of one item. Receipts, issues and patients are limited to the month,
// movement_ covers all stored months, and actions_ holds the log of the month's summary whatever
// the item.
void DwSummaryCheckPoint::showHistory(int monthRow, const QString& icode, int income, int qtyIn)
{
    const int year = months_.valueAt(monthRow, 0).toInt();
    const int month = months_.valueAt(monthRow, 1).toInt();
    const MonthWindow window = MonthWindow::ofBuddhist(year, month);
    monthFirst_ = moment(window.begin);
    // The window's end is exclusive in the queries, so the text shown is one second earlier: an
    // end of 2025-04-01 00:00:00 is shown as 2025-03-31 23:59:59.
    monthLast_ = moment(window.end.addSecs(-1));
    const QString code = codeOf(monthRow);

    // An item with nothing brought forward or received shows no receipts.
    receipts_ = dw_.getDataSet(
        QStringLiteral(
            "select s.ds_substockin_date, t.name as type_name, r.qty_in, r.in_price, r.lot_no, "
            "r.expire_date from ds_substockin s "
            "join ds_substockin_detail r on r.ds_substockin_id=s.ds_substockin_id "
            "left join ds_substockin_type t on t.ds_substockin_type_code=s.ds_substockin_type_code "
            "where s.department_id=? and r.icode=? and s.ds_substockin_date>=? "
            "and s.ds_substockin_date<? and ?=1 order by s.ds_substockin_date"),
        {departmentId_, icode, window.begin, window.end, int(income > 0 || qtyIn > 0)});
    // The balance is worked out again from the sums and not read from the stored column: 100
    // brought forward and 50 received, less 30 and 20 taken out, leaves 100.
    movement_ = dw_.getDataSet(
        QStringLiteral("select h.peroid_year, m.name as month_name, h.peroid_month, "
                       "sum(ifnull(d.income,0)) as income, sum(ifnull(d.qty_in,0)) as qty_in, "
                       "sum(ifnull(d.hosxp_out,0)) as hosxp_out, sum(ifnull(d.qty_out,0)) as qty_out, "
                       "sum(ifnull(d.income,0))+sum(ifnull(d.qty_in,0))-(sum(ifnull(d.hosxp_out,0))"
                       "+sum(ifnull(d.qty_out,0))) as balance "
                       "from ds_substock_summary h "
                       "join ds_substock_summary_detail d on d.substock_summary_code=h.substock_summary_code "
                       "and d.department_id=h.department_id "
                       "left join ds_month m on m.month_code=h.peroid_month "
                       "where h.department_id=? and d.icode=? "
                       "group by h.substock_summary_code, h.peroid_year, h.peroid_month, m.name "
                       "order by h.peroid_year, h.peroid_month"),
        {departmentId_, icode});
    // The lot number is the one written on the issue line, while price and expiry come from the
    // receipt line and are null when that is not found.
    issues_ = dw_.getDataSet(
        QStringLiteral(
            "select o.ds_substockout_date, od.qty_out, r.in_price, od.lot_no, r.expire_date "
            "from ds_substockout o "
            "join ds_substockout_detail od on od.ds_substockout_id=o.ds_substockout_id "
            "left join ds_substockin_detail r on r.ds_substockin_detail_id=od.ds_substockin_detail_id "
            "where o.stock_department_id=? and od.icode=? and o.ds_substockout_date>=? "
            "and o.ds_substockout_date<? order by o.ds_substockout_date"),
        {departmentId_, icode, window.begin, window.end});
    // The local database is searched by its own item code, so this lookup must come before the
    // patient query.
    hisCode_ = summaryread::hisCode(dw_, departmentId_, icode);
    // The month is chosen by rxdate alone. The visit's date and time are shown where rxtime is
    // null. The value is the quantity times the cost now in s_drugitems, so a changed cost also
    // changes the figures of past months.
    patients_ = local_.getDataSet(
        QStringLiteral(
            "select o.hn, concat(ifnull(p.pname,''),ifnull(p.fname,''),' ',ifnull(p.lname,'')) as ptname, "
            "o.vn, o.qty, if(o.rxtime is null, timestamp(o.vstdate,o.vsttime), "
            "timestamp(o.rxdate,o.rxtime)) as rxdatetime, o.staff, o.icode, s.cost, "
            "o.qty*s.cost as hosxp_price from opitemrece o "
            "left join patient p on p.hn=o.hn left join s_drugitems s on s.icode=o.icode "
            "where o.icode=? and o.rxdate>=? and o.rxdate<? order by o.rxdate, o.rxtime"),
        {hisCode_, window.begin.date(), window.end.date()});
    // Newest first; the log id decides between actions with the same time.
    actions_ = dw_.getDataSet(QStringLiteral("select done_at, action, staff from ds_substock_summary_log "
                                             "where substock_summary_code=? and department_id=? "
                                             "order by done_at desc, ds_substock_summary_log_id desc"),
                              {code, departmentId_});
}

// Only prepares the request; the caller runs it. A locked month gives a message and no request
// unless the user is an administrator. For October of fiscal year 2568 the request holds year
// 2567, month 10 and budget year 2568, so showMonths() must have set fiscalYear_ first.
std::optional<MonthSummaryRequest> DwSummaryCheckPoint::computation(int monthRow, const QString& icode,
                                                                    bool beginStock)
{
    if (months_.valueAt(monthRow, months_.requireField(u"lock")).toString() == QLatin1String("Y") &&
        !isAdmin_) {
        ui_.message(monthsummary::kLocked);
        return std::nullopt;
    }
    MonthSummaryRequest request;
    request.departmentId = departmentId_;
    request.year = months_.valueAt(monthRow, 0).toInt();
    request.month = months_.valueAt(monthRow, 1).toInt();
    request.budgetYear = QString::number(fiscalYear_);
    request.icode = icode;
    request.beginStock = beginStock;
    return request;
}

void DwSummaryCheckPoint::setLocked(int monthRow, bool locked)
{
    // One unit must not unlock another's month.
    if (departmentId_ != session_.dwDepartmentId || !isAdmin_) {
        ui_.message(kOwnDepartmentOnly);
        return;
    }
    // The row in memory follows only when the call reports success, so the list does not show a
    // lock that was not set. Merging the change log keeps this from looking like an unsaved edit.
    if (monthsummary::setLock(dw_, codeOf(monthRow), departmentId_, locked, session_.currentLoginName)) {
        months_.moveTo(monthRow);
        months_.edit();
        months_.setValue(u"lock", locked ? QStringLiteral("Y") : QStringLiteral("N"));
        months_.post();
        months_.mergeChangeLog();
    }
}

// The lock tested here is the one showMonths() read. The row stays in months_ after the removal,
// so the months must be read again to show it as not stored.
bool DwSummaryCheckPoint::remove(int monthRow)
{
    if (months_.valueAt(monthRow, months_.requireField(u"lock")).toString() == QLatin1String("Y") &&
        !isAdmin_) {
        ui_.message(monthsummary::kLocked);
        return false;
    }
    monthsummary::remove(dw_, codeOf(monthRow), departmentId_, isAdmin_, session_.currentLoginName);
    return true;
}

// Prints what showLines() last loaded, with its filters, and returns false when there is nothing;
// rows staged earlier then stay.
bool DwSummaryCheckPoint::stagePrint(const QString& computerName, const QString& groupText,
                                     const QString& departmentText)
{
    if (linesMonth_ < 0 || perLot_.isEmpty())
        return false;
    Transaction tx(dw_);
    // Rows are kept per report and computer, so a workstation replaces its own and leaves those of
    // others. The delete shares the transaction with the inserts, so the old rows and the new ones
    // change over together.
    dw_.getDataSet(QStringLiteral("delete from tempreport where reportname=? and id=?"),
                   {kPrintName, computerName});
    // Fields are found by name because the query selects d.*, whose column positions depend on the
    // table.
    const auto value = [&](int row, const char* field) {
        return perLot_.valueAt(row, perLot_.requireField(QString::fromLatin1(field)));
    };
    const QString year = months_.valueAt(linesMonth_, 0).toString();
    const QString month = months_.valueAt(linesMonth_, 1).toString();
    // A few hundred rows a statement: one round trip each online.
    constexpr int kRowsPerInsert = 300;
    // With 650 lines this sends three statements, of 300, 300 and 50 rows.
    for (int from = 0; from < perLot_.rowCount(); from += kRowsPerInsert) {
        const int to = std::min(perLot_.rowCount(), from + kRowsPerInsert);
        SqlParams params;
        QStringList rows;
        for (int r = from; r < to; ++r) {
            const QString name = value(r, "name").toString();
            // These 24 values must match the placeholders and the column list below in number and
            // order. The lot line's id goes to name, the item name to name7, and the name with its
            // lot, such as Gauze Lot No:A12, to name8.
            params << kPrintName << computerName << value(r, "ds_substockin_detail_id").toString() << year
                   << month << groupText << departmentText << value(r, "icode") << value(r, "lot_no") << name
                   << name + QStringLiteral(" Lot No:") + value(r, "lot_no").toString()
                   << value(r, "subdrugtype_name") << value(r, "sub_drugtype_code") << value(r, "income")
                   << value(r, "qty_in") << value(r, "hosxp_out") << value(r, "qty_out")
                   << value(r, "balance") << value(r, "income_price") << value(r, "in_price")
                   << value(r, "hosxp_price") << value(r, "out_price") << value(r, "balance_price")
                   << value(r, "receipt_expire_date");
            rows << QStringLiteral("(") + sqlPlaceholders(24) + QStringLiteral(")");
        }
        dw_.getDataSet(
            QStringLiteral("insert into tempreport (reportname,id,name,name1,name2,name3,name4,name5,"
                           "name6,name7,name8,name9,name10,num,num1,num2,num3,num4,mon1,mon2,mon3,"
                           "mon4,mon5,date1) values ") +
                rows.join(u','),
            params);
    }
    tx.commit();
    return true;
}

}  // namespace orvane
