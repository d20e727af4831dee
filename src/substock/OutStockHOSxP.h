#pragma once

#include "core/source/DataSource.h"
#include "substock/DispensingAllocation.h"

#include <optional>

namespace orvane {

// The allocation view behind OutStockHOSxPForm: one item's HIS dispensing
// of one month, and which of the sub-stock's lots it used, first in first
// out in the order the lots entered the card (DispensingAllocation). It
// writes nothing; the distribution lives in rows() until the next show().
// Reads throw DatabaseError. `source` outlives the object.
class OutStockHOSxP {
public:
    explicit OutStockHOSxP(DataSource& source) : source_(source) {}

    // "แสดง": the item's display name, its dispensing rows of the month, the
    // sub-stock's card lines of the item, then "จ่ายให้".
    void show(const QString& icode, int buddhistYear, int month, qint64 departmentId);
    // "จ่ายให้": every lot in card order, from the first row.
    void distributeAll();
    // "จ่าย": `qty` of lot `lotNo` from the current row on.
    void distribute(const QString& lotNo, int qty);
    // "คำนวน StockCard": back to the first dispensing row.
    void restart();

    const QString& drugName() const { return drugName_; }
    // The dispensing rows (ptname, rxdatetime, icode, finance_number, qty, vn,
    // an, hn, staff, stock_department_id) with the distribution: balance
    // (allocated), lot_no, date_expire.
    RecordSet& rows() { return rows_; }
    const std::vector<DispensingAllocation::Lot>& lots() const { return lots_; }
    // What the lots hold beyond the month's dispensing after distributeAll.
    int lotsLeft() const { return lotsLeft_; }

private:
    void publish();

    DataSource& source_;
    QString drugName_;
    RecordSet rows_;
    std::vector<DispensingAllocation::Lot> lots_;
    std::optional<DispensingAllocation> allocation_;
    int lotsLeft_ = 0;
};

}  // namespace orvane
