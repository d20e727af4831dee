#pragma once

#include "stock/CardBook.h"
#include "stock/CardLine.h"
#include "stock/CardMovement.h"

#include <QHash>

#include <variant>
#include <vector>

namespace orvane {

// An adjustment of one lot in one store to a counted lot balance.
struct CardAdjustment {
    qint64 store = 0;
    qint64 lotId = 0;  // ds_stockin_detail_id of the lot
    QString icode;     // from the lot's newest card line
    QString lotNo;
    int newLotBalance = 0;
    QDateTime when;
    QString staff;
};

using CardEntry = std::variant<CardMovement, CardAdjustment>;

// The balances the next card line of an item or a lot builds on: the item's
// (store, icode) and the lot's (store, icode, lot). A balance never read
// counts as 0.
class CardBalances {
public:
    explicit CardBalances(const CardBook& book) : book_(book) {}

    // How the card knows a lot: its receipt line, or on a card that knows lots
    // by number, the lot key of the number.
    QString lotOf(qint64 lotId, const QString& lotNo) const;
    QString lotOf(const CardEntry& entry) const;

    int& item(qint64 store, const QString& icode) { return item_[itemSlot(store, icode)]; }
    int& lot(qint64 store, const QString& icode, const QString& lot)
    {
        return lot_[lotSlot(store, icode, lot)];
    }

private:
    static QString itemSlot(qint64 store, const QString& icode)
    {
        return QString::number(store) + u'|' + icode;
    }
    static QString lotSlot(qint64 store, const QString& icode, const QString& lot)
    {
        return itemSlot(store, icode) + u'|' + lot;
    }

    const CardBook& book_;
    QHash<QString, int> item_;
    QHash<QString, int> lot_;
};

// The card lines of a document's entries, in document order, each built on
// the balances before it (a second line of an item sees the first); the
// balances move on with every line. Keys (CardLine::id) are left 0.
std::vector<CardLine> chainCardLines(const CardBook& book, const std::vector<CardEntry>& entries,
                                     CardBalances& balances);

}  // namespace orvane
