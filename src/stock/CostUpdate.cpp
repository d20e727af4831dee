/*
 * Reads the current item costs next to the newest purchase price and copies that price into the
 * cost tables. load() fills one record set for drugs and one for supplies, using the same query on
 * different tables. update() writes both tables, builds its log from the sets loaded earlier and
 * then loads them again. Both share one subquery for the newest price, so the price shown and the
 * price written follow the same rule.
 */
#include "stock/CostUpdate.h"

namespace orvane {

namespace {

// The in_price of each item's newest purchase receipt line.
const QString kNewestPurchase = QStringLiteral(
    "select d.icode, d.in_price from ds_stockin_detail d"
    " join (select n.icode, max(n.ds_stockin_detail_id) as id from ds_stockin_detail n"
    "  join ds_stockin r on r.ds_stockin_id=n.ds_stockin_id where ifnull(r.in_type,\"\")<>\"RETURN\""
    "  group by n.icode) m on m.id=d.ds_stockin_detail_id");

}  // namespace

void CostUpdate::load()
{
    const QString sql = QStringLiteral(
        "select i.name, i.icode, i.unitcost as drugitems, s.cost as s_drugitems,"
        " p.in_price as ds_cost from %1 i"
        " left join s_drugitems s on s.icode=i.icode"
        " left join (%2) p on p.icode=i.icode order by i.name");
    // The left joins keep items that have no s_drugitems row or no purchase; the costs concerned
    // come back null.
    drugs_ = source_.getDataSet(sql.arg(QStringLiteral("drugitems"), kNewestPurchase));
    supplies_ = source_.getDataSet(sql.arg(QStringLiteral("nondrugitems"), kNewestPurchase));
}

QStringList CostUpdate::update()
{
    QStringList log;
    for (const QString& table : {QStringLiteral("drugitems"), QStringLiteral("nondrugitems")}) {
        // One statement per table instead of two per item: the same rows end
        // with the same costs.
        source_.getDataSet(
            QStringLiteral("update %1 i join (%2) p on p.icode=i.icode"
                           " left join s_drugitems s on s.icode=i.icode"
                           " set i.unitcost=p.in_price, s.cost=p.in_price where p.in_price is not null")
                .arg(table, kNewestPurchase));
        const RecordSet& rows = table == u"drugitems" ? drugs_ : supplies_;
        const int cost = rows.fieldIndex(u"ds_cost");
        // The null test mirrors the statement's where clause. The rows are those of the last
        // load(), which therefore has to come before update() for the log to name anything.
        for (int r = 0; r < rows.rowCount(); ++r)
            if (!rows.isNullAt(r, cost))
                log << QStringLiteral(" Update ") + rows.valueAt(r, rows.fieldIndex(u"icode")).toString();
    }
    load();
    return log;
}

}  // namespace orvane
