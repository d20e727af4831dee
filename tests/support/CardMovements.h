#pragma once

#include "stock/CardMovement.h"

namespace orvane::test {

// Document lines as the stock card sees them, dated 5 March 2024, entered
// by "pharm". A receipt line is also its own lot.
inline CardMovement cardReceipt(qint64 store, const QString& icode, qint64 lineId, int qty, int freeQty = 0,
                                const QString& lotNo = QStringLiteral("L1"))
{
    CardMovement m;
    m.kind = CardMovement::Kind::Receipt;
    m.store = store;
    m.icode = icode;
    m.documentLineId = lineId;
    m.lotId = lineId;
    m.lotNo = lotNo;
    m.qty = qty;
    m.freeQty = freeQty;
    m.when = QDateTime(QDate(2024, 3, 5), QTime(9, 30));
    m.staff = QStringLiteral("pharm");
    return m;
}

inline CardMovement cardIssue(qint64 store, const QString& icode, qint64 lotId, qint64 lineId, int qty,
                              const QString& lotNo = QStringLiteral("L1"))
{
    CardMovement m = cardReceipt(store, icode, lineId, qty, 0, lotNo);
    m.kind = CardMovement::Kind::Issue;
    m.lotId = lotId;
    return m;
}

}  // namespace orvane::test
