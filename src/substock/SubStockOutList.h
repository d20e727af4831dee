#pragma once

#include "core/source/DataSource.h"

#include <QDate>

namespace orvane {

// The issues out of the local sub-stocks, behind SubStockOutForm: the
// issues dated between two days, the lines of one with the item's last
// receipt price, and the deletion of one line (the document line only: the
// card keeps its "OUT" line, so the balance stays as the issue left it).
// `source` outlives the list.
class SubStockOutList {
public:
    explicit SubStockOutList(DataSource& source) : source_(source) {}

    // "แสดง": the issues dated from..to (whole days) with department_name and
    // the receiver category's name as payto.
    RecordSet& show(const QDate& from, const QDate& to);
    RecordSet& issues() { return issues_; }
    // The lines of one issue with name, last_price (in_price of the item's
    // newest receipt line into the issuing sub-stock) and total_price.
    RecordSet& showLines(qint64 issueId);
    RecordSet& lines() { return lines_; }

    // "ลบรายการนี้".
    void deleteLine(qint64 lineId);

private:
    DataSource& source_;
    RecordSet issues_;
    RecordSet lines_;
};

}  // namespace orvane
