#pragma once

#include "core/source/DataSource.h"
#include "core/util/UiServices.h"

namespace orvane {

// Removing a saved line of a main-store receipt or issue together with the
// card line it wrote. The card is a running ledger: a line may go only
// while it is the newest line of its item in its store, else the balances
// of every later line would be wrong. The guards run again under the item's
// lock and inside the deletion's transaction (a refusal there is UserError);
// the user confirms by typing OK. The references outlive the object.
class MainStoreDeletion {
public:
    static const QString kItemMoved;  // "มีการเคลื่อนไหวสินค้ารายการนี้แล้ว แก้ไขไม่ได้"
    static const QString kLotMoved;  // "ลบไม่ได้ พบการทำรายต่อจากรายการนี้"
    static const QString kReceived;  // "รับของแล้ว แก้ไขไม่ได้"
    static const QString kDeleted;   // "ลบรายการย่อยนี้แล้ว "

    MainStoreDeletion(DataSource& source, UiServices& ui) : source_(source), ui_(ui) {}

    // A receipt line (ds_stockin_detail_id); true when deleted.
    bool deleteReceiptLine(qint64 lineId);
    // An issue line (ds_stockout_detail_id) of an issue no sub-stock has
    // received; true when deleted.
    bool deleteIssueLine(qint64 lineId);

    // True when a sub-stock receipt refers to the issue.
    static bool isReceived(DataSource& source, qint64 issueId);

private:
    DataSource& source_;
    UiServices& ui_;
};

}  // namespace orvane
