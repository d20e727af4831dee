/*
 * Deals lots out to rows through one cursor, current_, so each distribute() goes on where the last
 * one stopped, even inside a half-served row.
 */
#include "substock/DispensingAllocation.h"

namespace orvane {

DispensingAllocation::DispensingAllocation(const std::vector<int>& quantities)
{
    rows_.reserve(quantities.size());
    for (int qty : quantities)
        rows_.push_back({qty, 0, {}, {}});
}

int DispensingAllocation::distribute(const QString& lotNo, int qty, const QDate& expire)
{
    int left = qty;
    // With rows of 10 and 5, L1 of 12 fills the first and gives 2 to the second; L2 of 4 adds the
    // missing 3 and returns 1. A lot of 0 leaves no trace.
    while (left != 0 && current_ < rows_.size()) {
        Row& row = rows_[current_];
        const int needed = row.qty - row.allocated;
        row.lotNos = row.allocated != 0 ? row.lotNos.trimmed() + u',' + lotNo : row.lotNos.trimmed() + lotNo;
        if (left < needed) {
            // The row stays current: the next lot goes on serving it.
            row.allocated += left;
            return 0;
        }
        left -= needed;
        row.allocated = row.qty;
        row.expire = expire;
        ++current_;
    }
    return left;
}

void DispensingAllocation::distributeAll(const std::vector<Lot>& lots)
{
    for (Row& row : rows_)
        row = {row.qty, 0, {}, {}};
    current_ = 0;
    for (const Lot& lot : lots)
        distribute(lot.lotNo, lot.qty, lot.expire);
}

}  // namespace orvane
