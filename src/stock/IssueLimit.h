#pragma once

#include "core/source/DataSource.h"
#include "stock/CardBook.h"
#include "stock/CardMovement.h"

#include <QHash>

#include <vector>

namespace orvane {

// How much the issues of one document may take from each lot: the quantity
// the lot picker offered, read again by StockCardPosting under the save's
// locks and inside its transaction, so that two workstations issuing from
// one lot at once cannot together take more than it holds.
class IssueLimit {
public:
    virtual ~IssueLimit() = default;

    // The lot an issue line draws from, as the picker groups lots; issue
    // lines with one key share one limit.
    virtual QString lotOf(const CardMovement& issue) const = 0;
    // What each lot of these issues holds for issuing, by lotOf(); a lot that
    // is absent holds nothing. DatabaseError from the source.
    virtual QHash<QString, int> available(DataSource& source,
                                          const std::vector<CardMovement>& issues) const = 0;
};

// A lot group formed by lot number on a card (main stores, local sub-stocks):
// the group's qty_balance in the issuing store. For a main store
// (`capByItemBalance`) never more than the item's balance in that store, the
// balance of its newest card line there.
class LotGroupLimit : public IssueLimit {
public:
    LotGroupLimit(const CardBook& book, bool capByItemBalance)
        : book_(book), capByItemBalance_(capByItemBalance)
    {}

    static LotGroupLimit mainStore() { return LotGroupLimit(CardBook::mainStock(), true); }
    static LotGroupLimit localSubStock() { return LotGroupLimit(CardBook::subStock(), false); }

    QString lotOf(const CardMovement& issue) const override;
    QHash<QString, int> available(DataSource& source, const std::vector<CardMovement>& issues) const override;

private:
    const CardBook& book_;
    bool capByItemBalance_;
};

// "?,?,?" for `count` bound values.
QString sqlPlaceholders(qsizetype count);

}  // namespace orvane
