/*
 * Turns a department's monthly stock summaries into an order suggestion per item. compute() reads
 * the closed months, then the lots, both gathered into items_ through itemFor(), and then runs the
 * three static formulas in turn: consumption, usable stock, suggested quantity. The formulas touch
 * no database and can be used on figures from elsewhere. Each compute() starts from empty lists,
 * so results of an earlier call do not mix in.
 */
#include "online/ConsumptionSuggestion.h"

#include "core/util/ThaiCalendar.h"
#include "core/util/UserError.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// Comes to 30.4375 days.
constexpr double kDaysPerMonth = 365.25 / 12;
const QString kTargetSetting = QStringLiteral("amc_target_months");

// Year first, then month, so that periods compare as text in date order in the queries: February
// 2024 is "256702".
QString periodOf(const QDate& date)
{
    return buddhistYearText(date) + monthText(date.month());
}

// The summary line's own balance and the join of a line to its header.
const QString kLineBalance =
    QStringLiteral("ifnull(d.income,0)+ifnull(d.qty_in,0)-ifnull(d.hosxp_out,0)-ifnull(d.qty_out,0)");
// Ends inside the where clause: callers append further conditions with "and", and the department
// id must be their first bound value.
const QString kLinesWithPeriod = QStringLiteral(
    " from ds_substock_summary_detail d"
    " join ds_substock_summary h on h.substock_summary_code=d.substock_summary_code"
    " and h.department_id=d.department_id"
    " where d.department_id=?");

}  // namespace

// Used 90 (stock-out), 100 and 120 gives (100 + 120) / 2 = 110. Used 40, 70 and 0, all stock-outs,
// gives 70.
double ConsumptionSuggestion::averageMonthlyConsumption(const std::vector<Month>& months)
{
    if (months.empty())
        return 0;
    int sum = 0;
    int counted = 0;
    int largest = 0;
    for (const Month& m : months) {
        largest = std::max(largest, m.used);
        if (m.stockOut)
            continue;
        sum += m.used;
        ++counted;
    }
    return counted > 0 ? double(sum) / counted : double(largest);
}

// Takes the lots by value because it sorts them. The running total of what earlier lots supply
// decides how much time is left for later ones.
int ConsumptionSuggestion::usableStock(std::vector<Lot> lots, double amc, const QDate& asOf)
{
    // First expiry first; lots without a date last.
    std::stable_sort(lots.begin(), lots.end(), [](const Lot& a, const Lot& b) {
        // A null QDate compares as earlier than any real date, so undated lots need this case to
        // go last. Placed first, they would use up the consumption that dated lots need before
        // they expire.
        if (a.expiry.isNull() != b.expiry.isNull())
            return b.expiry.isNull();
        return a.expiry < b.expiry;
    });
    double used = 0;
    int owed = 0;
    for (const Lot& lot : lots) {
        // Checked before expiry, so a negative lot reduces the total even when its date has
        // passed.
        if (lot.quantity <= 0) {
            owed += lot.quantity;
            continue;
        }
        // A lot expiring on asOf itself already counts as expired.
        if (!lot.expiry.isNull() && lot.expiry <= asOf)
            continue;
        double take = lot.quantity;
        if (!lot.expiry.isNull() && amc > 0) {
            // At an AMC of 100, 61 days allow about 200.4 units. If earlier lots supplied 150, a
            // lot of 80 offers 50. The 1e-9 keeps a rounding error just below a whole number from
            // costing a unit, and the clamp gives 0 when earlier lots already cover the time.
            const double beforeExpiry = amc * double(asOf.daysTo(lot.expiry)) / kDaysPerMonth - used;
            take = std::clamp(std::floor(beforeExpiry + 1e-9), 0.0, take);
        }
        used += take;
    }
    return std::max(0, int(used) + owed);
}

int ConsumptionSuggestion::suggestedQuantity(double amc, int targetMonths, int usable)
{
    // An AMC of 100.3 for 2 months with 50 usable leaves 150.6, so 151. Subtracting 1e-9 keeps a
    // tiny excess over a whole number from adding a unit.
    return std::max(0, int(std::ceil(amc * targetMonths - usable - 1e-9)));
}

// The pointer leads into items_ and is no longer valid after the next compute().
const ConsumptionSuggestion::Item* ConsumptionSuggestion::item(const QString& icode) const
{
    const auto found = index_.constFind(icode);
    return found == index_.constEnd() ? nullptr : &items_[*found];
}

// index_ holds positions, not pointers, because items_ may move as it grows. For the same reason
// the returned reference holds only until the next item is added. closedMonths_ must be filled
// before the first call, as each new item copies its months from there.
ConsumptionSuggestion::Item& ConsumptionSuggestion::itemFor(const QString& icode)
{
    const auto found = index_.constFind(icode);
    if (found != index_.constEnd())
        return items_[*found];
    index_.insert(icode, items_.size());
    Item& item = items_.emplace_back();
    item.icode = icode;
    for (const QString& period : closedMonths_)
        item.months.push_back({period, 0, true});  // no line that month: nothing in stock
    return item;
}

void ConsumptionSuggestion::readMonths(const QString& beforePeriod)
{
    const RecordSet months = dw_.getDataSet(
        QStringLiteral("select concat(peroid_year,peroid_month) as period from ds_substock_summary"
                       " where department_id=? and concat(peroid_year,peroid_month)<?"
                       " order by peroid_year desc,peroid_month desc limit %1")
            .arg(kMonthsAveraged),
        {departmentId_, beforePeriod});
    for (int r = 0; r < months.rowCount(); ++r)
        closedMonths_ << months.valueAt(r, 0).toString();
    // first() and last() below need a non-empty list. Items then come from readLots() alone, with
    // no months and an AMC of 0.
    if (closedMonths_.isEmpty())
        return;
    // The list runs newest first, so last() is the lower bound of the range and first() the upper.
    const RecordSet used = dw_.getDataSet(
        QStringLiteral("select concat(h.peroid_year,h.peroid_month) as period,d.icode,"
                       "sum(ifnull(d.hosxp_out,0)+ifnull(d.qty_out,0)) as used,sum(%1) as closing%2"
                       " and concat(h.peroid_year,h.peroid_month) between ? and ?"
                       " group by h.peroid_year,h.peroid_month,d.icode order by d.icode")
            .arg(kLineBalance, kLinesWithPeriod),
        {departmentId_, closedMonths_.last(), closedMonths_.first()});
    for (int r = 0; r < used.rowCount(); ++r) {
        Item& item = itemFor(used.valueAt(r, 1).toString());
        const QString period = used.valueAt(r, 0).toString();
        for (Month& m : item.months)
            if (m.period == period) {
                m.used = used.valueAt(r, 2).toInt();
                // Replaces the stock-out mark that itemFor() sets in advance; months without a row
                // here keep it.
                m.stockOut = used.valueAt(r, 3).toInt() <= 0;
            }
    }
}

// dense_rank() gives 1 to all lines of an item's newest period, so every lot of that period is
// kept. The month of the requisition itself is included, unlike in readMonths().
void ConsumptionSuggestion::readLots(const QString& notAfterPeriod)
{
    // Each item's lots in its own latest summary, as the requisition's balance.
    const RecordSet lots =
        dw_.getDataSet(QStringLiteral("select icode,lot_balance,expire_date from ("
                                      " select d.icode,%1 as lot_balance,d.expire_date,"
                                      " dense_rank() over (partition by d.icode"
                                      " order by h.peroid_year desc,h.peroid_month desc) as newest%2"
                                      " and concat(h.peroid_year,h.peroid_month)<=?) l"
                                      " where newest=1 order by icode")
                           .arg(kLineBalance, kLinesWithPeriod),
                       {departmentId_, notAfterPeriod});
    for (int r = 0; r < lots.rowCount(); ++r) {
        Item& item = itemFor(lots.valueAt(r, 0).toString());
        item.lots.push_back({lots.valueAt(r, 1).toInt(), lots.valueAt(r, 2).toDate()});
        item.stock += item.lots.back().quantity;
    }
}

void ConsumptionSuggestion::compute(const QDate& asOf)
{
    targetMonths_ = readTargetMonths(dw_, departmentId_);
    closedMonths_.clear();
    items_.clear();
    index_.clear();
    const QString period = periodOf(asOf);
    // Must come before readLots(), which also creates items and needs the closed months for them.
    readMonths(period);
    readLots(period);
    for (Item& item : items_) {
        item.amc = averageMonthlyConsumption(item.months);
        item.usable = usableStock(item.lots, item.amc, asOf);
        item.suggested = suggestedQuantity(item.amc, targetMonths_, item.usable);
    }
}

int ConsumptionSuggestion::readTargetMonths(DataSource& dw, qint64 departmentId)
{
    const QVariant stored =
        dw.sqlData(QStringLiteral("select value from dw_department_setting where department_id=? and name=?"),
                   {departmentId, kTargetSetting});
    bool ok = false;
    const int months = stored.toInt(&ok);
    // A missing setting, text that is not a number, and zero or less all give the default.
    return ok && months > 0 ? months : kDefaultTargetMonths;
}

void ConsumptionSuggestion::writeTargetMonths(DataSource& dw, qint64 departmentId, int months)
{
    if (months < 1 || months > 24)
        throw UserError(QStringLiteral("จำนวนเดือนเป้าหมายต้องอยู่ระหว่าง 1 ถึง 24 เดือน"));
    // The upsert relies on a unique key over department and name; without one, each call would add
    // a row.
    dw.getDataSet(QStringLiteral("insert into dw_department_setting (department_id,name,value) values (?,?,?)"
                                 " on duplicate key update value=values(value)"),
                  {departmentId, kTargetSetting, QString::number(months)});
}

}  // namespace orvane
