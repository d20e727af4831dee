#pragma once

#include <QString>

namespace orvane {

// Which stock card a movement is written to, and how that card names its
// store, its issue lines and its lots. The three cards share one set of
// rules; they differ only in these names.
struct CardBook {
    QString table;              // ds_stockcard / ds_substockcard
    QString keyField;           // the line key, also the counter name
    QString storeField;         // warehouse_id / department_id
    QString issueLineField;     // ds_stockout_detail_id / ds_substockout_detail_id
    bool subStockCard = false;  // ds_substockcard: lines also name the sub-stock receipt line
    bool lotByNumber = false;   // the online sub-stock knows a lot by its lot key (LotKey.h)
    bool staffOnIssue = false;
    bool freeOnReceipt = false;  // the main-stock card keeps the free part in qty_free

    static const CardBook& mainStock();       // main stores (warehouse)
    static const CardBook& subStock();        // sub-stocks kept in the local database
    static const CardBook& onlineSubStock();  // sub-stocks on the data-centre server
};

}  // namespace orvane
