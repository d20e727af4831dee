/*
 * Builds the three constant descriptions of a stock card, which the card code reads instead of
 * branching on the kind of store. Each function returns a reference to one object that lives until
 * the program ends, so CardBalances and LotGroupLimit can hold that reference without owning it.
 * Flags left out of an initializer keep the struct's default of false.
 */
#include "stock/CardBook.h"

namespace orvane {

const CardBook& CardBook::mainStock()
{
    static const CardBook book{.table = QStringLiteral("ds_stockcard"),
                               .keyField = QStringLiteral("ds_stockcard_id"),
                               .storeField = QStringLiteral("warehouse_id"),
                               .issueLineField = QStringLiteral("ds_stockout_detail_id"),
                               .freeOnReceipt = true};
    return book;
}

const CardBook& CardBook::subStock()
{
    static const CardBook book{.table = QStringLiteral("ds_substockcard"),
                               .keyField = QStringLiteral("ds_substockcard_id"),
                               .storeField = QStringLiteral("department_id"),
                               .issueLineField = QStringLiteral("ds_substockout_detail_id"),
                               .subStockCard = true,
                               .staffOnIssue = true};
    return book;
}

const CardBook& CardBook::onlineSubStock()
{
    // Same table and fields as subStock(); only lotByNumber differs, which makes chainCardLines()
    // continue a lot's balance by lot key instead of starting each receipt at 0.
    static const CardBook book{.table = QStringLiteral("ds_substockcard"),
                               .keyField = QStringLiteral("ds_substockcard_id"),
                               .storeField = QStringLiteral("department_id"),
                               .issueLineField = QStringLiteral("ds_substockout_detail_id"),
                               .subStockCard = true,
                               .lotByNumber = true,
                               .staffOnIssue = true};
    return book;
}

}  // namespace orvane
