/*
 * Works out how much each lot group can give, for the items and stores named in a document's
 * issues. available() gathers the item codes per store, sums the card's movements per lot group
 * and, where asked, caps each sum by the item's balance. lotOf() and the result build their keys
 * with the same groupKey(), which is what lets a caller match an issue line to its limit.
 */
#include "stock/IssueLimit.h"

#include "stock/LotKey.h"

#include <map>
#include <set>

namespace orvane {

QString sqlPlaceholders(qsizetype count)
{
    QStringList marks;
    marks.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(u',');
}

namespace {

QString groupKey(qint64 store, const QString& icode, const QString& lot)
{
    // The lot number goes through lotKey(), so spellings with the same key share one limit.
    return QString::number(store) + u'|' + icode + u'|' + lotKey(lot);
}

}  // namespace

QString LotGroupLimit::lotOf(const CardMovement& issue) const
{
    return groupKey(issue.store, issue.icode, issue.lotNo);
}

QHash<QString, int> LotGroupLimit::available(DataSource& source,
                                             const std::vector<CardMovement>& issues) const
{
    // The queries run once per store rather than once per issue line. A store enters the map
    // together with an item, so the in list below is never empty.
    std::map<qint64, std::set<QString>> icodesByStore;
    for (const CardMovement& m : issues)
        icodesByStore[m.store].insert(m.icode);

    QHash<QString, int> result;
    for (const auto& [store, icodes] : icodesByStore) {
        // The store goes first because its mark precedes the in list; both queries below have that
        // order and share these values.
        SqlParams params{store};
        for (const QString& icode : icodes)
            params << icode;
        const QString marks = sqlPlaceholders(qsizetype(icodes.size()));
        const RecordSet groups = source.getDataSet(
            QStringLiteral("select icode, %1 as lot, sum(ifnull(qty_in,0)-ifnull(qty_out,0)) as qty_balance "
                           "from %2 where %3=? and icode in (%4) group by icode, %1")
                .arg(lotKeySql(), book_.table, book_.storeField, marks),
            params);
        QHash<QString, int> itemBalance;
        if (capByItemBalance_) {
            // The newest line is the one with the highest key, whatever its date.
            const RecordSet newest = source.getDataSet(
                QStringLiteral(
                    "select c.icode, ifnull(c.balance,0) from %1 c join (select max(%2) as id from %1 "
                    "where %3=? and icode in (%4) group by icode) m on m.id=c.%2")
                    .arg(book_.table, book_.keyField, book_.storeField, marks),
                params);
            for (int r = 0; r < newest.rowCount(); ++r)
                itemBalance.insert(newest.valueAt(r, 0).toString(), newest.valueAt(r, 1).toInt());
        }
        // Two spellings of one lot ("a1", "A1 ") form one group in SQL; should
        // a database compare them apart, they still add up here.
        QHash<QString, int> storeGroups;
        // Keeps the item code beside each group, so the cap need not take it out of the joined
        // key.
        QHash<QString, QString> icodeOfGroup;
        for (int r = 0; r < groups.rowCount(); ++r) {
            const QString icode = groups.valueAt(r, 0).toString();
            const QString key = groupKey(store, icode, groups.valueAt(r, 1).toString());
            storeGroups[key] += groups.valueAt(r, 2).toInt();
            icodeOfGroup.insert(key, icode);
        }
        // A group sum of 12 with an item balance of 9 gives 9; an item missing from itemBalance
        // counts as 0. Other lots of the same items are in the result too, even if no issue draws
        // on them.
        for (auto it = storeGroups.cbegin(); it != storeGroups.cend(); ++it)
            result.insert(it.key(),
                          capByItemBalance_
                              ? std::min(it.value(), itemBalance.value(icodeOfGroup.value(it.key()), 0))
                              : it.value());
    }
    return result;
}

}  // namespace orvane
