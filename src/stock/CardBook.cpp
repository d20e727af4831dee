#include "stock/CardBook.h"

namespace orvane {

const CardBook& CardBook::mainStock()
{
    static const CardBook book{QStringLiteral("ds_stockcard"), QStringLiteral("ds_stockcard_id"),
                               QStringLiteral("warehouse_id"), QStringLiteral("ds_stockout_detail_id"),
                               false, false, true};
    return book;
}

const CardBook& CardBook::subStock()
{
    static const CardBook book{QStringLiteral("ds_substockcard"), QStringLiteral("ds_substockcard_id"),
                               QStringLiteral("department_id"), QStringLiteral("ds_substockout_detail_id"),
                               false, true, false};
    return book;
}

const CardBook& CardBook::onlineSubStock()
{
    static const CardBook book{QStringLiteral("ds_substockcard"), QStringLiteral("ds_substockcard_id"),
                               QStringLiteral("department_id"), QStringLiteral("ds_substockout_detail_id"),
                               true, true, false};
    return book;
}

}  // namespace orvane
