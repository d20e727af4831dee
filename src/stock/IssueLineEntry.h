#pragma once

#include "core/data/RecordSet.h"
#include "core/util/UiServices.h"

namespace orvane {

// The entry panel of an issuing window: a lot taken from the lot picker with
// the quantity to give, put into the issue's unsaved lines (a lot already
// there gets the new quantity), and a line clicked back into the panel. The
// main store's issue, the local sub-stock's and the unit's online one differ
// only in the field names of their lines.
class IssueLineEntry {
public:
    static const QString kLotEmpty;  // "สินค้ารายการนี้ หมด"

    // The lines' fields this panel writes besides icode, name, lot_no and qty_out.
    struct LineFields {
        QString lot;              // the lot key, also read from the picker's row
        QString lineId;           // numbered 1, 2, … until the save draws the ids
        QString price;            // empty: the lines keep no price
        QString quantityMissing;  // the message for a quantity below 1
    };

    struct Entry {
        QString icode;
        QString name;
        QString lotNo;
        qint64 lotId = 0;
        int qty = 0;
        int maxQty = 0;
        QVariant price;
        QString balanceLabel = QStringLiteral("--");
    };

    explicit IssueLineEntry(LineFields fields);

    Entry& entry() { return entry_; }
    // A new issue: an empty panel, lines numbered from 1 again.
    void reset();

    // The picker's current row into the panel (nothing to offer yet); false
    // when the picker has no current row. `priceField` names the picker's
    // price shown beside the lot.
    bool take(const RecordSet& pickerRows, QStringView priceField);
    // What the taken lot can give: the quantity and its maximum, said in the
    // balance label; "สินค้ารายการนี้ หมด" when nothing is left.
    void offer(int available, UiServices& ui);
    // "ตกลง"; false (after the message) without a lot or a quantity.
    bool put(RecordSet& lines, UiServices& ui);
    // A clicked line back into the panel; the maximum offered stays when it
    // is the lot just taken.
    void select(RecordSet& lines, int row);

private:
    LineFields fields_;
    Entry entry_;
    qint64 runningLineId_ = 0;
};

}  // namespace orvane
