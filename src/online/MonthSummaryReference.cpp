/*
 * Builds a unit's month summary in memory from lot figures read through `dw`, then spreads the
 * dispensing read from `local` over the lines of each item. Brought-forward balances, receipts and
 * issues go to the line with the same lot id, which is made when absent. The lines are settled
 * before the dispensing step and again after it. For a starting balance the issues and the
 * dispensing are not read at all.
 */
#include "online/MonthSummaryReference.h"

#include "online/SummaryReads.h"

#include <algorithm>

namespace orvane {

namespace {

class StepByStep {
public:
    StepByStep(DataSource& dw, DataSource& local, const MonthSummaryRequest& request)
        : dw_(dw), local_(local), request_(request)
    {}

    std::vector<SummaryLine> run()
    {
        // For one item the saved lines are the starting point; for a whole month the list starts
        // empty.
        if (request_.oneItem())
            lines_ = summaryread::savedLines(dw_, request_.code(), request_.departmentId, request_.icode);
        for (const LotFigures& previous : summaryread::broughtForward(dw_, request_))
            summarystep::bringForward(find(previous), previous);
        for (const LotFigures& receipt : summaryread::receipts(dw_, request_))
            summarystep::receive(find(receipt), receipt);
        if (!request_.beginStock)
            for (const LotFigures& issued : summaryread::issues(dw_, request_))
                summarystep::issue(find(issued), issued);
        settleAll();
        // Done before dispensing, so that empty lots are not among the lines it works on.
        std::erase_if(lines_, summarystep::isEmptyLot);
        if (!request_.beginStock) {
            dispenseItemByItem();
            settleAll();
        }
        sortSummaryLines(lines_);
        return lines_;
    }

private:
    // The reference holds only until the next call, since push_back may move the lines; callers
    // use it up within one statement.
    SummaryLine& find(const LotFigures& lot)
    {
        for (SummaryLine& line : lines_)
            if (line.lotId == lot.lotId)
                return line;
        lines_.push_back(summarystep::newLine(lot, request_.budgetYearText()));
        return lines_.back();
    }

    void settleAll()
    {
        for (SummaryLine& line : lines_)
            summarystep::settle(line);
    }

    void dispenseItemByItem()
    {
        QStringList items;
        for (const SummaryLine& line : lines_)
            if (!items.contains(line.icode))
                items << line.icode;
        for (const QString& icode : items) {
            // Pointers into lines_: the loop must not add or remove lines while they are in use.
            std::vector<SummaryLine*> itemLines;
            for (SummaryLine& line : lines_)
                if (line.icode == icode)
                    itemLines.push_back(&line);
            std::sort(itemLines.begin(), itemLines.end(),
                      [](const SummaryLine* a, const SummaryLine* b) { return a->lotId < b->lotId; });
            const QString hisCode = summaryread::hisCode(dw_, request_.departmentId, icode);
            summarystep::dispense(itemLines, summaryread::dispensed(local_, hisCode, request_.window()));
        }
    }

    DataSource& dw_;
    DataSource& local_;
    const MonthSummaryRequest& request_;
    std::vector<SummaryLine> lines_;
};

}  // namespace

std::vector<SummaryLine> computeMonthSummaryStepByStep(DataSource& dw, DataSource& local,
                                                       const MonthSummaryRequest& request)
{
    return StepByStep(dw, local, request).run();
}

}  // namespace orvane
