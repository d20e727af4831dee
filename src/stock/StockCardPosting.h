#pragma once

#include "core/source/DataSource.h"
#include "stock/CardBook.h"
#include "stock/CardChain.h"
#include "stock/CardLine.h"
#include "stock/CardMovement.h"

#include <chrono>
#include <functional>
#include <set>
#include <vector>

namespace orvane {

class IssueLimit;

// Writes a document's stock card lines together with the document itself,
// serialised per store and item across workstations:
//   1. named locks on the document's store+item pairs (and documents named
//      by lockDocument), in sorted order, with a time-out;
//   2. a transaction opens, after the locks, so every read below sees the
//      state the locks hold still;
//   3. the conditions given to require() are checked, then the plan (if any)
//      decides the document: it reads, may add movements of locked items and
//      returns the document's change logs;
//   4. the issues are checked against the IssueLimit, if one is given;
//   5. one query reads the previous item and lot balances; lines are
//      chained in memory in document order (a second line of an item sees
//      the first); adjustments read the lot and item in the adjusted store;
//   6. the card lines' keys are drawn in one call (key order is posting
//      order), then card lines and the document's change logs are applied
//      and the transaction commits;
//   7. the locks are released.
// Refusals are UserError with a Thai text naming the item and lot or the
// document: a lock not granted in time (kBusyMessage), a condition or limit
// that no longer holds, a negative adjustment, a quantity out of range.
// Database and server faults are DatabaseError. On any error nothing of the
// save remains. The source and the limit outlive the posting; the source
// must not be inside a transaction when save() is called (the posting opens
// its own after its locks).
class StockCardPosting {
public:
    static const QString kBusyMessage;
    static const QString kNegativeAdjustmentMessage;  // "ปรับติดลบไม่ได้ "

    // Decides the document under the locks, inside the transaction (step 3).
    using Plan = std::function<std::vector<DeltaTarget>(DataSource&)>;
    // Checks a decision taken before the save; throws UserError when it no
    // longer holds.
    using Condition = std::function<void(DataSource&)>;

    StockCardPosting(DataSource& source, const CardBook& book);

    void setLockTimeout(std::chrono::seconds timeout) { lockTimeout_ = timeout; }

    // Receipts and issues, in document order. A quantity below 1 or free
    // goods below 0 are refused (UserError naming the line).
    void add(const CardMovement& movement);
    // An adjustment of lot `lotId` in `store` to the counted lot balance
    // `newLotBalance`: the lot's and the item's balances in that store are
    // read at the save. Refuses a negative balance with
    // kNegativeAdjustmentMessage (UserError); UserError too when the lot has
    // no card line at all.
    void addAdjustment(qint64 store, qint64 lotId, int newLotBalance, const QDateTime& when,
                       const QString& staff);

    // Locks a store+item whose movements only the plan decides.
    void lockItem(qint64 store, const QString& icode);
    // Locks one document, so that a decision about it ("not yet issued") is
    // taken by one workstation at a time.
    void lockDocument(const QString& table, qint64 id);
    void require(Condition condition);
    void limitIssues(const IssueLimit& limit) { limit_ = &limit; }

    // Steps 1-7; `documentDeltas` (header, lines) are applied after the card
    // lines inside the same transaction. Returns the lines written.
    std::vector<CardLine> save(const std::vector<DeltaTarget>& documentDeltas = {});
    std::vector<CardLine> save(const Plan& plan);

    // The lock name of one store and item; every writer of a card uses it.
    static QString lockName(const CardBook& book, qint64 store, const QString& icode);

private:
    QString entryLock(const CardEntry& entry) const;
    CardBalances readBalances() const;
    void checkIssueLimits() const;
    ChangeLog changeLog(const std::vector<CardLine>& lines) const;

    DataSource& source_;
    const CardBook& book_;
    std::chrono::seconds lockTimeout_{10};
    std::vector<CardEntry> entries_;
    std::set<QString> extraLocks_;
    std::vector<Condition> conditions_;
    const IssueLimit* limit_ = nullptr;
};

}  // namespace orvane
