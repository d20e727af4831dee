#pragma once

#include "core/source/DataSource.h"

namespace orvane {

// The sub-stock issue lines waiting to be returned to a main store
// (ReturnForm): lines of ds_substockout_detail that no receipt line refers
// to yet, with the issuing sub-stock's name, the item's display name, the
// quantity, lot number and the lot's expiry and cost. `source` outlives it.
class ReturnList {
public:
    explicit ReturnList(DataSource& source) : source_(source) {}

    // The names of the sub-stocks that have issues, in name order.
    QStringList departmentNames();
    // Lines of the named sub-stock, or of every sub-stock with `showAll`;
    // ordered by sub-stock name. Fields include icode, name, qty_out,
    // lot_no, expire_date, in_price, ds_substockout_detail_id.
    RecordSet& show(const QString& departmentName, bool showAll);
    RecordSet& rows() { return rows_; }

private:
    DataSource& source_;
    RecordSet rows_;
};

}  // namespace orvane
