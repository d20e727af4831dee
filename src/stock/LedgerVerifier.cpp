/*
 * Replays a stock card in key order and compares each line with the balances the lines before it
 * left behind. The verification reads the card once, keeps the last balance per item and per lot
 * in hash maps, and turns each mismatch into a break, with a cause where a known pattern fits. The
 * search for negative lots is separate and leaves its work to one grouped query. Both take table
 * and field names from the card book, which also decides whether a lot is known by its number or
 * by its receipt line.
 */
#include "stock/LedgerVerifier.h"

#include "stock/LotKey.h"

#include <QHash>
#include <QSet>

namespace orvane {

namespace {

// One card line as read, with null amounts already turned into 0 by the query.
struct Line {
    qint64 id;
    qint64 store;
    QString icode;
    QString type;
    QString lot;
    qint64 income, qtyIn, qtyOut, balance, incomeByLot, balanceByLot;
};

// What a later line is compared with: the balance left, and the id of the line that left it, for
// the report.
struct Previous {
    qint64 id;
    qint64 value;
};

}  // namespace

// The book is kept by reference, so it must outlive the verifier.
LedgerVerifier::LedgerVerifier(DataSource& source, const CardBook& book) : source_(source), book_(book) {}

// Receipt line ids are cast to text so that both kinds of lot arrive as strings.
QString LedgerVerifier::lotExpression() const
{
    return book_.lotByNumber ? lotKeySql() : QStringLiteral("cast(ds_stockin_detail_id as char)");
}

// The where clause keeps issue lines below zero before grouping, so the two minimums cover just
// those. Issues leaving 5, -2, -6 and -1 give the line of -2 as the first and -6 as the lowest.
std::vector<LedgerVerifier::NegativeLot> LedgerVerifier::negativeLots(std::optional<qint64> store) const
{
    QString sql = QStringLiteral(
                      "select %1, icode, %2, min(%3), min(balance_bylot) from %4 "
                      "where inv_type=\"OUT\" and balance_bylot<0")
                      .arg(book_.storeField, lotExpression(), book_.keyField, book_.table);
    SqlParams params;
    if (store) {
        sql += QStringLiteral(" and %1=?").arg(book_.storeField);
        params << *store;
    }
    // Grouping uses the same lot expression as the select, and the oldest finding comes first.
    sql += QStringLiteral(" group by %1, icode, %2 order by min(%3)")
               .arg(book_.storeField, lotExpression(), book_.keyField);
    const RecordSet rows = source_.getDataSet(sql, params);
    std::vector<NegativeLot> lots;
    for (int r = 0; r < rows.rowCount(); ++r)
        lots.push_back({rows.valueAt(r, 0).toLongLong(), rows.valueAt(r, 1).toString(),
                        rows.valueAt(r, 2).toString(), rows.valueAt(r, 3).toLongLong(),
                        rows.valueAt(r, 4).toLongLong()});
    return lots;
}

std::vector<LedgerVerifier::Break> LedgerVerifier::verify(std::optional<qint64> store) const
{
    QString sql = QStringLiteral(
                      "select %1, %2, icode, inv_type, %3, ifnull(income,0), ifnull(qty_in,0), "
                      "ifnull(qty_out,0), ifnull(balance,0), ifnull(income_bylot,0), ifnull(balance_bylot,0) "
                      "from %4")
                      .arg(book_.keyField, book_.storeField, lotExpression(), book_.table);
    SqlParams params;
    if (store) {
        sql += QStringLiteral(" where %1=?").arg(book_.storeField);
        params << *store;
    }
    // Key order is what makes "previous line" meaningful; the chain checks below fail without it.
    sql += QStringLiteral(" order by %1").arg(book_.keyField);
    RecordSet rows = source_.getDataSet(sql, params);

    // Lots whose "IN" line is on the card: a lot seen without one lost it.
    QSet<QString> lotsWithReceipt;
    QHash<QString, Previous> lastItem;    // store|icode
    QHash<QString, Previous> lastLot;     // store|icode|lot
    // These two maps ignore the store; they serve to recognise an adjustment that read its balance
    // from another store.
    QHash<QString, qint64> itemAnyStore;  // icode -> newest balance in any store
    QHash<QString, qint64> lotAnyStore;   // icode|lot -> newest lot balance in any store
    std::vector<Break> breaks;

    for (rows.first(); !rows.eof(); rows.next()) {
        // The values follow the column order of the select above. The type is trimmed and
        // upper-cased before it is compared, and a lot number goes through lotKey(), so "a1 " and
        // "A1" share one slot.
        const Line l{rows.asInteger(0),
                     rows.asInteger(1),
                     rows.asString(2),
                     rows.asString(3).trimmed().toUpper(),
                     book_.lotByNumber ? lotKey(rows.asString(4)) : rows.asString(4),
                     rows.asInteger(5),
                     rows.asInteger(6),
                     rows.asInteger(7),
                     rows.asInteger(8),
                     rows.asInteger(9),
                     rows.asInteger(10)};
        const QString itemKey = QString::number(l.store) + u'|' + l.icode;
        const QString lotSlot = itemKey + u'|' + l.lot;
        const bool adjustment = l.type == u"ADJ";
        const bool receipt = l.type == u"IN";
        // Item-level breaks pass an empty lot. A break within the line itself passes no previous
        // line.
        auto report = [&](const QString& lot, std::optional<qint64> previous, const QString& what,
                          const QString& cause) {
            breaks.push_back(Break{l.id, previous, l.store, l.icode, lot, what, cause});
        };

        if (l.balance != l.income + l.qtyIn - l.qtyOut)
            report({}, std::nullopt,
                   QStringLiteral("balance %1 <> income %2 + in %3 - out %4")
                       .arg(l.balance)
                       .arg(l.income)
                       .arg(l.qtyIn)
                       .arg(l.qtyOut),
                   {});
        const qint64 lotMove = l.balanceByLot - l.incomeByLot;
        // With a lot income of 20, an issue of 4 must leave 16. A receipt of 10 on a card keyed by
        // lot number may leave anything from 20 to 30, such as 28 when 8 were paid.
        const bool lotArithmeticOk = (receipt && book_.lotByNumber) ? (lotMove >= 0 && lotMove <= l.qtyIn)
                                                                    : lotMove == l.qtyIn - l.qtyOut;
        // Lot figures equal to the item figures are the trace a repair leaves. This is used as a
        // cause only after a check has failed, as a lot holding the item's whole stock matches as
        // well.
        const bool repaired = l.balanceByLot == l.balance || l.incomeByLot == l.income;
        if (!lotArithmeticOk)
            report(l.lot, std::nullopt,
                   QStringLiteral("lot balance %1 <> lot income %2 + in %3 - out %4")
                       .arg(l.balanceByLot)
                       .arg(l.incomeByLot)
                       .arg(l.qtyIn)
                       .arg(l.qtyOut),
                   repaired ? QStringLiteral("lot balances repaired from the item balances") : QString());

        // The iterators into lastItem and lastLot are used before the inserts at the end of the
        // loop, which may invalidate them.
        const auto prevItem = lastItem.constFind(itemKey);
        const qint64 expectedIncome = prevItem == lastItem.cend() ? 0 : prevItem->value;
        if (l.income != expectedIncome) {
            QString cause;
            // Store 1 stands at 50 and store 2 then ends at 30: an adjustment in store 1 with
            // income 30 breaks the chain, and the match with 30 explains it.
            if (adjustment && itemAnyStore.value(l.icode, 0) == l.income)
                cause = QStringLiteral("an adjustment of an older client read the item balance in any store");
            report({}, prevItem == lastItem.cend() ? std::nullopt : std::optional<qint64>(prevItem->id),
                   QStringLiteral("income %1 <> previous balance %2").arg(l.income).arg(expectedIncome),
                   cause);
        }

        // Where the lot is the receipt line, a receipt opens it at 0. Where it is a number, a
        // further receipt continues the lot from its last balance.
        const bool newMainLot = receipt && !book_.lotByNumber;
        const auto prevLot = lastLot.constFind(lotSlot);
        const qint64 expectedLotIncome = (newMainLot || prevLot == lastLot.cend()) ? 0 : prevLot->value;
        if (l.incomeByLot != expectedLotIncome) {
            QString cause;
            // The first matching cause wins, so the adjustment is tested before the broader sign
            // of a repair.
            if (adjustment && lotAnyStore.value(l.icode + u'|' + l.lot, 0) == l.incomeByLot)
                cause = QStringLiteral("an adjustment of an older client read the lot balance in any store");
            else if (repaired)
                cause = QStringLiteral("lot balances repaired from the item balances");
            else if (prevLot == lastLot.cend() && !book_.lotByNumber && !lotsWithReceipt.contains(lotSlot))
                cause = QStringLiteral("the lot's receipt line was removed");
            report(l.lot, prevLot == lastLot.cend() ? std::nullopt : std::optional<qint64>(prevLot->id),
                   QStringLiteral("lot income %1 <> previous lot balance %2")
                       .arg(l.incomeByLot)
                       .arg(expectedLotIncome),
                   cause);
        }

        if (receipt)
            lotsWithReceipt.insert(lotSlot);
        // The recorded balance is carried on, not the expected one, so a single wrong line is
        // reported once instead of breaking the chain for the lines after it.
        lastItem.insert(itemKey, Previous{l.id, l.balance});
        lastLot.insert(lotSlot, Previous{l.id, l.balanceByLot});
        itemAnyStore.insert(l.icode, l.balance);
        lotAnyStore.insert(l.icode + u'|' + l.lot, l.balanceByLot);
    }
    return breaks;
}

}  // namespace orvane
