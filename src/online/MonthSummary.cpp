/*
 * Builds a month's lines in memory, one per receipt line, by merging lots brought forward,
 * received and issued, then settling balances and spreading the dispensed quantities over each
 * item's lots. Steps share lines_ and byLot_, which maps a lot to its position in lines_. Steps
 * that add or remove lines finish with reindex(), since sorting or erasing makes the positions
 * stale. dispense() relies on the resulting item order.
 */
#include "online/MonthSummary.h"

#include "online/SummaryReads.h"

#include <algorithm>

namespace orvane {

const QString MonthSummary::kIncomeAdded = QStringLiteral("Income Add icode:=");
const QString MonthSummary::kOutAdded = QStringLiteral("Out Add Icode : ");
const QString MonthSummary::kEmptyDropped = QStringLiteral("Delete income 0 and in 0 ");

MonthSummary::MonthSummary(DataSource& dw, DataSource& local, MonthSummaryRequest request,
                           SummaryProgress& progress)
    : dw_(dw), local_(local), request_(std::move(request)), progress_(progress)
{}

void MonthSummary::start()
{
    lines_.clear();
    if (request_.oneItem())
        lines_ = summaryread::savedLines(dw_, request_.code(), request_.departmentId, request_.icode);
    reindex();
}

// Sorting must come before the map is filled, because byLot_ stores positions, not pointers.
void MonthSummary::reindex()
{
    sortSummaryLines(lines_);
    byLot_.clear();
    byLot_.reserve(qsizetype(lines_.size()));
    for (std::size_t i = 0; i < lines_.size(); ++i)
        byLot_.insert(lines_[i].lotId, i);
}

// Finds the lot's line or appends one. The reference is good only until the next call, as
// push_back may move the vector's storage. Appended lines sit out of order until the step calls
// reindex().
SummaryLine& MonthSummary::lineFor(const LotFigures& lot, const QString& addedLog)
{
    const auto found = byLot_.constFind(lot.lotId);
    if (found != byLot_.cend())
        return lines_[*found];
    if (!addedLog.isEmpty())
        progress_.log(addedLog + lot.icode);
    // The size before push_back is the new line's position: with 3 lines, the fourth is stored as
    // 3.
    byLot_.insert(lot.lotId, lines_.size());
    lines_.push_back(summarystep::newLine(lot, request_.budgetYearText()));
    return lines_.back();
}

void MonthSummary::bringForward()
{
    progress_.status(QStringLiteral("ยอดยกมา"));
    for (const LotFigures& previous : summaryread::broughtForward(dw_, request_))
        summarystep::bringForward(lineFor(previous, kIncomeAdded), previous);
    reindex();
}

// The empty log text means new lots from receipts are added without a log entry, unlike those from
// the other steps.
void MonthSummary::receive()
{
    progress_.status(QStringLiteral("ยอดรับเข้า"));
    for (const LotFigures& receipt : summaryread::receipts(dw_, request_))
        summarystep::receive(lineFor(receipt, {}), receipt);
    reindex();
}

void MonthSummary::issue()
{
    if (request_.beginStock)
        return;
    progress_.status(QStringLiteral("ยอดจ่ายออก"));
    for (const LotFigures& issued : summaryread::issues(dw_, request_))
        summarystep::issue(lineFor(issued, kOutAdded), issued);
    reindex();
}

// Works in place and leaves the order alone, so byLot_ stays valid.
void MonthSummary::settle()
{
    progress_.status(QStringLiteral("ยอดคงเหลือ"));
    const int total = int(lines_.size());
    for (int i = 0; i < total; ++i)
        summarystep::settle(lines_[std::size_t(i)]);
    progress_.step(total, total);
}

// Erasing shifts later lines down, hence the reindex. The log entry is written even when nothing
// was dropped.
void MonthSummary::dropEmpty()
{
    std::erase_if(lines_, summarystep::isEmptyLot);
    progress_.log(kEmptyDropped);
    reindex();
}

void MonthSummary::dispense()
{
    progress_.status(QStringLiteral("จ่ายออก HOSxP"));
    const QHash<QString, QString> paired = summaryread::hisCodes(dw_, request_.departmentId);
    // An item without a paired code is looked up under its own icode.
    const auto hisCodeOf = [&](const QString& icode) { return paired.value(icode, icode); };

    QStringList codes;
    for (const SummaryLine& line : lines_)
        codes << hisCodeOf(line.icode);
    const QHash<QString, qint64> dispensed = summaryread::dispensed(local_, codes, request_.window());

    // lines_ is ordered by item, then receipt line: each item's run of lines
    // is its first-in first-out order.
    int items = 0;
    // Counts changes of icode for the progress total: lines of items A, A, B give 2.
    for (std::size_t i = 0; i < lines_.size(); ++i)
        items += i == 0 || lines_[i].icode != lines_[i - 1].icode;
    int itemsDone = 0;
    for (auto first = lines_.begin(); first != lines_.end();) {
        const auto end =
            std::find_if(first, lines_.end(), [&](const SummaryLine& l) { return l.icode != first->icode; });
        // Pointers into lines_ hold here because nothing is added or removed during this step.
        std::vector<SummaryLine*> item;
        for (auto it = first; it != end; ++it)
            item.push_back(&*it);
        progress_.item(QStringLiteral("นับยอดจ่าย ") + first->icode);
        // An item absent from the dispensing read gets 0.
        summarystep::dispense(item, dispensed.value(hisCodeOf(first->icode)));
        progress_.step(++itemsDone, items);
        first = end;
    }
}

// Empty lots go before dispensing, so the deduction never meets them. The second settle() is
// needed because dispense() changes lines whose balances were already worked out.
void MonthSummary::recalculate()
{
    bringForward();
    receive();
    issue();
    settle();
    dropEmpty();
    if (request_.beginStock)
        return;
    dispense();
    settle();
}

}  // namespace orvane
