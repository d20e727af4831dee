#pragma once

#include "core/source/DataSource.h"
#include "stock/CardBook.h"
#include "stock/CardLine.h"
#include "stock/CardMovement.h"

#include <chrono>
#include <vector>

namespace orvane {

// Writes a document's stock card lines together with the document itself,
// serialised per store and item across workstations:
//   1. named locks on the document's store+item pairs, in sorted order, with
//      a time-out (then nothing is written and kBusyMessage is raised);
//   2. one query reads the previous item and lot balances of every item;
//   3. lines are chained in memory in document order (a second line of an
//      item sees the first);
//   4. the keys of all lines are drawn in one call while the locks are held,
//      so key order is posting order;
//   5. card lines, then the document's own change logs, in one transaction;
//   6. the locks are released.
// The source outlives the posting. Errors are DatabaseError; on any error
// nothing of the save remains.
class StockCardPosting {
public:
    static const QString kBusyMessage;
    static const QString kNegativeAdjustmentMessage;  // "ปรับติดลบไม่ได้ "

    StockCardPosting(DataSource& source, const CardBook& book);

    void setLockTimeout(std::chrono::seconds timeout) { lockTimeout_ = timeout; }

    // Receipts and issues, in document order.
    void add(const CardMovement& movement);
    // An adjustment of lot `lotId` to the counted lot balance `newLotBalance`.
    // The balances it builds on (the lot's newest line in any store, the
    // item's newest line in any store) are read when the document is saved.
    // Refuses a negative balance: returns false and adds nothing. Throws
    // DatabaseError when the lot has no card line.
    bool addAdjustment(qint64 lotId, int newLotBalance, const QDateTime& when, const QString& staff);

    // Steps 1-6 above; `documentDeltas` (header, lines) are applied after the
    // card lines inside the same transaction. Returns the lines written.
    std::vector<CardLine> save(const std::vector<DeltaTarget>& documentDeltas = {});

    // The lock name of one store and item; every writer of a card uses it.
    static QString lockName(const CardBook& book, qint64 store, const QString& icode);

private:
    struct Adjustment {
        qint64 lotId = 0;
        int newLotBalance = 0;
        QDateTime when;
        QString staff;
        // From the lot's newest line, read when the adjustment is added.
        QString icode;
        QString lotNo;
        qint64 store = 0;
    };
    struct Entry {
        std::optional<CardMovement> movement;
        std::optional<Adjustment> adjustment;
    };
    struct Balances;

    QStringList lockNames() const;
    Balances readBalances() const;
    std::vector<CardLine> chain(Balances& balances) const;
    CardLine adjustmentLine(const Adjustment& adjustment) const;
    ChangeLog changeLog(const std::vector<CardLine>& lines) const;

    DataSource& source_;
    const CardBook& book_;
    std::chrono::seconds lockTimeout_{10};
    std::vector<Entry> entries_;
};

}  // namespace orvane
