#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvane {

// One document line as the stock card sees it. Quantities are sub units.
struct CardMovement {
    enum class Kind { Receipt, Issue };

    Kind kind = Kind::Receipt;
    QString icode;
    qint64 store = 0;  // warehouse_id or department_id
    qint64 lotId = 0;  // ds_stockin_detail_id of the main-stock lot
    QString lotNo;
    qint64 documentLineId = 0;               // the receipt line (main stock: also the lot) or issue line
    std::optional<qint64> subReceiptLineId;  // ds_substockin_detail_id, sub-stock cards
    int qty = 0;
    int freeQty = 0;  // receipts only
    QDateTime when;   // the document's date
    QString staff;
};

}  // namespace orvane
