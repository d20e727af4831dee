#pragma once

#include "core/source/DataSource.h"
#include "core/util/UiServices.h"

#include <QDate>

namespace orvane {

// The local sub-stock's receipts, behind SubStockInListForm: the receipts
// dated between two days, the lines of one, and the deletion of a receipt
// that has no lines. Receipts write no card line; they reach the balances
// through the month summary. The references outlive the list.
class SubStockInList {
public:
    static const QString kHasLines;  // "มีรายการอยู่ ลบไม่ได้ "
    static const QString kReports;   // "CUSTOM-ORVANE4-%": the forms offered for printing

    SubStockInList(DataSource& source, UiServices& ui) : source_(source), ui_(ui) {}

    // "แสดง": the receipts dated from..to (whole days), oldest first.
    RecordSet& show(const QDate& from, const QDate& to);
    RecordSet& receipts() { return receipts_; }
    const RecordSet& receipts() const { return receipts_; }
    // The lines of one receipt with the item's display name (name).
    RecordSet& showLines(qint64 receiptId);
    RecordSet& lines() { return lines_; }

    // "ลบรายการนี้": false (after kHasLines) while the receipt has lines.
    bool deleteReceipt(qint64 receiptId);

private:
    DataSource& source_;
    UiServices& ui_;
    RecordSet receipts_;
    RecordSet lines_;
};

}  // namespace orvane
