#pragma once

#include "core/source/DataSource.h"
#include "core/util/SessionState.h"
#include "core/util/UiServices.h"
#include "stock/IssueLineEntry.h"

#include <QDateTime>

namespace orvane {

// A new issue out of a local sub-stock, behind SubStockOutEditForm: a
// ds_substockout header and lines picked lot by lot from the sub-stock's card
// lot groups (SelectProductInSubStock) through an entry panel. Only the
// sub-stocks granted to the login (ds_subpermission) are offered.
//
// The save writes one "OUT" card line per line, the header and the lines in
// one transaction, under the items' locks, and only while the login may
// still issue from the sub-stock and each lot group still holds what its
// lines take: two workstations issuing from one lot at once never take more
// than it holds; the later is refused (UserError naming the item and lot)
// and nothing of it is written. Checks say their message through `ui` and
// return false; database errors are DatabaseError. The references outlive
// the editor.
class SubStockOutEditor {
public:
    static const QString kReturnToStore;  // "คืนคลังใหญ่"
    static const QString kChooseStore;    // "กรุณาเลือกคลังที่จ่าย"
    static inline const QString& kLotEmpty = IssueLineEntry::kLotEmpty;
    static const QString kQuantityMissing;  // "กรุณาระบะจำนวนจ่าย"
    static const QString kNoLines;          // "กรุณาเลือกสินค้า"
    static const QString kNoReceiver;       // "กรุณาเลือกจ่ายไปยัง "

    // lotId: ds_stockin_detail_id.
    using Entry = IssueLineEntry::Entry;

    SubStockOutEditor(DataSource& source, const SessionState& session, UiServices& ui);

    // The opening: the permitted sub-stocks, receivers and stores, a new
    // issue numbered with the next document number of today's year (not
    // drawn; the save draws it).
    void open(const QDateTime& now = QDateTime::currentDateTime());

    RecordSet& header() { return header_; }
    // Lines with the item's display name (name).
    RecordSet& lines() { return lines_; }
    const RecordSet& departments() const { return departments_; }
    const RecordSet& receivers() const { return receivers_; }
    const RecordSet& warehouses() const { return warehouses_; }

    // Choosing the sub-stock by name (0 when not found) clears the entry and
    // the unsaved lines.
    void chooseDepartment(const QString& name);
    qint64 departmentId() const { return departmentId_; }
    // Chooses the receiver category by name; true when it is the return to
    // the main store (its store field is then shown).
    bool chooseReceiver(const QString& name);
    void chooseWarehouse(const QString& name);

    // "เลือกสินค้า": false (after "กรุณาเลือกคลังที่จ่าย") without a sub-stock.
    bool canPick();
    // The picker's current row into the entry: quantity and its maximum =
    // the lot's balance ("สินค้ารายการนี้ หมด" when nothing is left).
    void takeLot(const RecordSet& pickerRows);
    Entry& entry() { return entry_.entry(); }
    // "ตกลง": a line of the same lot is overwritten, else appended. False
    // (after the message) for a quantity below 1.
    bool putEntry();
    // Clicking a line copies it back into the entry.
    void selectLine(int row);

    // "บันทึกรายการ": the checks, then the save; true when written.
    bool save();

private:
    void write();

    DataSource& source_;
    const SessionState& session_;
    UiServices& ui_;
    RecordSet departments_;
    RecordSet receivers_;
    RecordSet warehouses_;
    RecordSet header_;
    RecordSet lines_;
    qint64 departmentId_ = 0;
    QDate today_;
    IssueLineEntry entry_;
};

}  // namespace orvane
