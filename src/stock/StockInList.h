#pragma once

#include "core/source/DataSource.h"

#include <QDate>

namespace orvane {

// The receipts of the main stores (StockInListForm): receipts dated within
// two days, each with its supplier's and store's names, and the lines of
// the receipt clicked with their display names. `source` outlives the list.
class StockInList {
public:
    explicit StockInList(DataSource& source) : source_(source) {}

    void show(const QDate& from, const QDate& to);
    void showLines(qint64 receiptId);
    RecordSet& receipts() { return receipts_; }
    const RecordSet& receipts() const { return receipts_; }
    RecordSet& lines() { return lines_; }
    const RecordSet& lines() const { return lines_; }

private:
    DataSource& source_;
    RecordSet receipts_;
    RecordSet lines_;
};

}  // namespace orvane
