/*
 * Turns document entries into stock card lines by carrying running balances from one entry to the
 * next. Opening balances have to be in the CardBalances before chainCardLines() starts, which then
 * hands each entry to the movement or the adjustment helper. The helper takes the item's and the
 * lot's balance as the values before the line, works out those after it and stores them back, so
 * the order of entries changes the result.
 */
#include "stock/CardChain.h"

#include "stock/LotKey.h"

#include <algorithm>

namespace orvane {

QString CardBalances::lotOf(qint64 lotId, const QString& lotNo) const
{
    // The result becomes part of the balance slot. On a card that knows lots by number, spellings
    // with one lot key share a balance; elsewhere the number is ignored and only the id counts.
    return book_.lotByNumber ? lotKey(lotNo) : QString::number(lotId);
}

QString CardBalances::lotOf(const CardEntry& entry) const
{
    return std::visit([this](const auto& e) { return lotOf(e.lotId, e.lotNo); }, entry);
}

namespace {

CardLine movementLine(const CardBook& book, const CardMovement& m, CardBalances& balances)
{
    // This reference stays valid while lot() inserts below, because items and lots live in
    // separate hashes. Another item() call with a new key could invalidate it.
    int& itemBalance = balances.item(m.store, m.icode);
    CardLine line;
    line.store = m.store;
    line.icode = m.icode;
    line.when = m.when;
    line.lotId = m.lotId;
    line.lotNo = m.lotNo;
    line.subReceiptLineId = m.subReceiptLineId;
    line.income = itemBalance;
    if (m.kind == CardMovement::Kind::Receipt) {
        line.invType = QStringLiteral("IN");
        // With 10 on hand, 5 received and 2 free, qtyIn is 7 and the item balance becomes 17.
        line.qtyIn = m.qty + m.freeQty;
        line.balance = itemBalance + m.qty + m.freeQty;
        if (book.freeOnReceipt)
            line.qtyFree = m.freeQty;
        if (book.lotByNumber) {
            // Free goods raise the item balance but not the lot balance.
            int& lotBalance = balances.lot(m.store, m.icode, balances.lotOf(m.lotId, m.lotNo));
            line.incomeByLot = lotBalance;
            // From a lot balance of 4, a receipt of 5 with 2 free gives 9 here, not 11.
            line.balanceByLot = lotBalance + m.qty;
            lotBalance = line.balanceByLot;
        } else {
            // A main-stock receipt line is a new lot.
            line.lotId = m.documentLineId;
            line.incomeByLot = 0;
            line.balanceByLot = m.qty + m.freeQty;
            // Stored under the new lot id in line.lotId, not m.lotId, so a later entry that names
            // this lot finds its balance.
            balances.lot(m.store, m.icode, balances.lotOf(line.lotId, m.lotNo)) = line.balanceByLot;
        }
        line.staff = m.staff;
    } else {
        int& lotBalance = balances.lot(m.store, m.icode, balances.lotOf(m.lotId, m.lotNo));
        line.invType = QStringLiteral("OUT");
        line.issueLineId = m.documentLineId;
        line.incomeByLot = lotBalance;
        line.qtyOut = m.qty;
        line.balance = itemBalance - m.qty;
        line.balanceByLot = lotBalance - m.qty;
        lotBalance = line.balanceByLot;
        if (book.staffOnIssue)
            line.staff = m.staff;
    }
    // Written back last, since the steps above still need the balance before the movement.
    itemBalance = line.balance;
    return line;
}

// The lot's and the item's balances are those of the store being adjusted.
CardLine adjustmentLine(const CardAdjustment& a, CardBalances& balances)
{
    int& itemBalance = balances.item(a.store, a.icode);
    int& lotBalance = balances.lot(a.store, a.icode, balances.lotOf(a.lotId, a.lotNo));
    CardLine line;
    line.store = a.store;
    line.icode = a.icode;
    line.when = a.when;
    line.invType = QStringLiteral("ADJ");
    line.lotId = a.lotId;
    line.lotNo = a.lotNo;
    line.income = itemBalance;
    line.incomeByLot = lotBalance;
    line.balanceByLot = a.newLotBalance;
    // A count of 7 for a lot at 10 gives -3: qtyIn 0, qtyOut 3, and the item balance drops by 3 as
    // well. A count equal to the balance still yields a line, with both quantities 0.
    const int delta = a.newLotBalance - lotBalance;
    line.qtyIn = std::max(delta, 0);
    line.qtyOut = std::max(-delta, 0);
    line.balance = itemBalance + delta;
    line.staff = a.staff;
    itemBalance = line.balance;
    lotBalance = line.balanceByLot;
    return line;
}

}  // namespace

std::vector<CardLine> chainCardLines(const CardBook& book, const std::vector<CardEntry>& entries,
                                     CardBalances& balances)
{
    std::vector<CardLine> lines;
    lines.reserve(entries.size());
    for (const CardEntry& entry : entries) {
        if (const auto* adjustment = std::get_if<CardAdjustment>(&entry))
            lines.push_back(adjustmentLine(*adjustment, balances));
        else
            lines.push_back(movementLine(book, std::get<CardMovement>(entry), balances));
    }
    return lines;
}

}  // namespace orvane
