/*
 * Computes a unit's month summary lot by lot. A line is created, then filled from brought-forward,
 * receipt and issue figures; dispensing is spread over an item's lines, and settle derives balance
 * and values from what the earlier steps left. The order matters: receive overrides prices that
 * bringForward set, and settle reads hosxpOut and replaces the balance dispense wrote. A column
 * table maps the same lines to and from database values, keeping null apart from 0.
 */
#include "online/SummaryLine.h"

#include <algorithm>

namespace orvane {

namespace {

// An empty column counts as 0 in the arithmetic.
int v(const std::optional<int>& x)
{
    return x.value_or(0);
}
double v(const std::optional<double>& x)
{
    return x.value_or(0.0);
}

template <class T>
QVariant toVariant(const std::optional<T>& x)
{
    return x ? QVariant::fromValue(*x) : QVariant();
}
// The inverse of toVariant: null stays empty instead of becoming 0, a difference isEmptyLot relies
// on for income.
std::optional<int> toInt(const QVariant& x)
{
    return x.isValid() && !x.isNull() ? std::optional<int>(x.toInt()) : std::nullopt;
}
std::optional<double> toDouble(const QVariant& x)
{
    return x.isValid() && !x.isNull() ? std::optional<double>(x.toDouble()) : std::nullopt;
}

}  // namespace

namespace summarystep {

SummaryLine newLine(const LotFigures& lot, const QString& budgetYear)
{
    SummaryLine line;
    line.lotId = lot.lotId;
    line.icode = lot.icode;
    line.lotNo = lot.lotNo;
    line.budgetYear = budgetYear;
    return line;
}

void bringForward(SummaryLine& line, const LotFigures& previous)
{
    // Dispensing is valued at the brought-forward price unless receive replaces it with the
    // month's receipt price.
    line.unitHosxpOutPriceAvg = previous.price;
    line.unitIncomePriceAvg = previous.price;
    line.income = previous.quantity;
    // A null quantity leaves income null but makes its value 0.
    line.incomePrice = v(previous.quantity) * v(line.unitIncomePriceAvg);
    line.expireDate = previous.expireDate;
}

void receive(SummaryLine& line, const LotFigures& receipt)
{
    line.qtyIn = receipt.quantity;
    line.unitInPriceAvg = receipt.price;
    // A receipt of 0 or null keeps the dispensing price bringForward set.
    if (v(line.qtyIn) > 0) {
        line.unitHosxpOutPriceAvg = receipt.price;
        line.unitOutPriceAvg = receipt.price;
    }
    line.inPrice = v(line.unitInPriceAvg) * v(line.qtyIn);
    line.expireDate = receipt.expireDate;
}

void issue(SummaryLine& line, const LotFigures& issued)
{
    line.icode = issued.icode;
    line.lotNo = issued.lotNo;
    line.expireDate = issued.expireDate;
    line.qtyOut = v(issued.quantity);
    // Replaces the issue price receive may have set.
    line.unitOutPriceAvg = issued.price;
    line.outPrice = v(line.unitOutPriceAvg) * v(line.qtyOut);
}

void settle(SummaryLine& line)
{
    line.balance = v(line.income) + v(line.qtyIn) - v(line.qtyOut) - v(line.hosxpOut);
    // hosxpOut is tested for presence, not for being above 0. When the test fails, hosxpPrice
    // keeps what dispense stored.
    if ((v(line.inPrice) > 0 || v(line.incomePrice) > 0) && line.hosxpOut)
        line.hosxpPrice = *line.hosxpOut * v(line.unitHosxpOutPriceAvg);
    if (v(line.qtyIn) > 0)
        line.unitBalancePriceAvg = line.unitInPriceAvg;
    // Comes after the receipt check so that the brought-forward price wins when both apply: 10
    // brought forward at 2.0 and 5 received at 3.0, with nothing out, give a balance of 15 worth
    // 30.0.
    if (v(line.income) > 0)
        line.unitBalancePriceAvg = line.unitIncomePriceAvg;
    line.balancePrice = *line.balance * v(line.unitBalancePriceAvg);
}

bool isEmptyLot(const SummaryLine& line)
{
    // A brought-forward quantity of 0 still counts as brought forward; only a null income does
    // not.
    return !line.income && v(line.qtyIn) <= 0;
}

// With 10 dispensed over lots of 5 and 3, the first gives 5 and gets hosxpOver 5, the second gives
// 3 and gets 2. The last line then becomes 5 out with hosxpOver still 2, and settle makes its
// balance -2 if nothing was issued from it.
void dispense(const std::vector<SummaryLine*>& itemLines, qint64 dispensed)
{
    qint64 remaining = dispensed;
    for (SummaryLine* line : itemLines) {
        const int available = v(line->income) + v(line->qtyIn);
        // Provisional: the stock before dispensing, until settle subtracts what went out.
        line->balance = available;
        // A lot carried forward below zero offers nothing: it must not make
        // the dispensing still to deduct grow.
        const qint64 taken = std::min<qint64>(remaining, std::max(0, available));
        line->hosxpOut = int(taken);
        remaining -= taken;
        line->hosxpOver = int(remaining);
        line->hosxpPrice = taken * v(line->unitHosxpOutPriceAvg);
    }
    // An item without lines has nowhere to record the excess, so nothing is stored.
    if (remaining > 0 && !itemLines.empty()) {
        SummaryLine& last = *itemLines.back();
        last.hosxpOut = int(v(last.hosxpOut) + remaining);
        last.hosxpPrice = *last.hosxpOut * v(last.unitHosxpOutPriceAvg);
    }
}

}  // namespace summarystep

#define INT_COLUMN(column, member)                                                           \
    SummaryColumn                                                                            \
    {                                                                                        \
        column, [](const SummaryLine& l) { return toVariant(l.member); },                    \
            [](SummaryLine& l, const QVariant& x) { l.member = toInt(x); }, FieldType::Int32 \
    }
#define FLOAT_COLUMN(column, member)                                                             \
    SummaryColumn                                                                                \
    {                                                                                            \
        column, [](const SummaryLine& l) { return toVariant(l.member); },                        \
            [](SummaryLine& l, const QVariant& x) { l.member = toDouble(x); }, FieldType::Double \
    }

// savedLines builds its select list from this table and assigns values by the same index, so a
// column added here is read back too.
const std::vector<SummaryColumn>& summaryColumns()
{
    static const std::vector<SummaryColumn> columns = {
        {"ds_substockin_detail_id", [](const SummaryLine& l) { return QVariant(l.lotId); },
         [](SummaryLine& l, const QVariant& x) { l.lotId = x.toLongLong(); }, FieldType::Int64},
        {"icode", [](const SummaryLine& l) { return QVariant(l.icode); },
         [](SummaryLine& l, const QVariant& x) { l.icode = x.toString(); }, FieldType::String},
        {"lot_no", [](const SummaryLine& l) { return QVariant(l.lotNo); },
         [](SummaryLine& l, const QVariant& x) { l.lotNo = x.toString(); }, FieldType::String},
        {"expire_date",
         [](const SummaryLine& l) { return l.expireDate.isValid() ? QVariant(l.expireDate) : QVariant(); },
         [](SummaryLine& l, const QVariant& x) { l.expireDate = x.toDate(); }, FieldType::Date},
        {"budget_year", [](const SummaryLine& l) { return QVariant(l.budgetYear); },
         [](SummaryLine& l, const QVariant& x) { l.budgetYear = x.toString(); }, FieldType::String},
        INT_COLUMN("income", income),
        FLOAT_COLUMN("unit_income_price_avg", unitIncomePriceAvg),
        FLOAT_COLUMN("income_price", incomePrice),
        INT_COLUMN("qty_in", qtyIn),
        FLOAT_COLUMN("unit_in_price_avg", unitInPriceAvg),
        FLOAT_COLUMN("in_price", inPrice),
        INT_COLUMN("qty_out", qtyOut),
        FLOAT_COLUMN("unit_out_price_avg", unitOutPriceAvg),
        FLOAT_COLUMN("out_price", outPrice),
        INT_COLUMN("hosxp_out", hosxpOut),
        FLOAT_COLUMN("unit_hosxp_out_price_avg", unitHosxpOutPriceAvg),
        FLOAT_COLUMN("hosxp_price", hosxpPrice),
        INT_COLUMN("hosxp_over", hosxpOver),
        INT_COLUMN("balance", balance),
        FLOAT_COLUMN("unit_balance_price_avg", unitBalancePriceAvg),
        FLOAT_COLUMN("balance_price", balancePrice),
    };
    return columns;
}

#undef INT_COLUMN
#undef FLOAT_COLUMN

void sortSummaryLines(std::vector<SummaryLine>& lines)
{
    // std::sort is not stable, so lines with the same item and lot may end up in either order.
    std::sort(lines.begin(), lines.end(), [](const SummaryLine& a, const SummaryLine& b) {
        return std::tie(a.icode, a.lotId) < std::tie(b.icode, b.lotId);
    });
}

}  // namespace orvane
