#pragma once

#include "core/source/DataSource.h"
#include "core/util/UiServices.h"

#include <QDate>

#include <optional>

namespace orvane {

// The correction of a main-store lot's number and expiry (LotNoEditForm),
// opened from a receipt line or from an issue line. The receipt line, the
// lot's main-store card lines and, from an issue, that issue line get the
// new number in one transaction, under the locks of the lot's items and
// stores: the lot groups an issue checks cannot change under it.
class LotNoEditor {
public:
    struct Lot {
        QString name;  // the item's display name (shown)
        qint64 lotId = 0;
        std::optional<qint64> issueLineId;
        QDate expireDate;
        QString lotNo;
    };

    LotNoEditor(DataSource& source, UiServices& ui) : source_(source), ui_(ui) {}

    // The lot of a receipt line (ds_stockin_detail_id), or of an issue line
    // (ds_stockout_detail_id) with `fromIssueLine`; none when absent.
    std::optional<Lot> read(qint64 lineId, bool fromIssueLine = false);

    // "บันทึกรายการ": an empty lot number or expiry says its message and
    // gives false; true when written.
    bool save(const Lot& lot);

private:
    DataSource& source_;
    UiServices& ui_;
};

}  // namespace orvane
