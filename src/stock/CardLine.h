#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvane {

// One stock card line as written: a movement of one lot in one store with the
// item's and the lot's balances before and after it.
struct CardLine {
    qint64 id = 0;
    qint64 store = 0;
    QString icode;
    QDateTime when;
    QString invType;  // "IN", "OUT", "ADJ"
    qint64 lotId = 0;
    std::optional<qint64> issueLineId;
    std::optional<qint64> subReceiptLineId;
    QString lotNo;
    int income = 0;
    int qtyIn = 0;
    std::optional<int> qtyFree;
    int qtyOut = 0;
    int balance = 0;
    int incomeByLot = 0;
    int balanceByLot = 0;
    QString staff;  // empty: not written
};

}  // namespace orvane
