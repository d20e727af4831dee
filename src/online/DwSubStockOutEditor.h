#pragma once

#include "core/source/DataSource.h"
#include "core/util/SessionState.h"
#include "core/util/UiServices.h"
#include "online/SecondPressGate.h"
#include "stock/IssueLineEntry.h"

#include <QDateTime>

namespace orvane {

// A new issue of the unit's online sub-stock to one of its receivers, behind
// DwSubStockOutEditForm: a ds_substockout header and lines picked lot by lot
// (receipt lines of the latest period summary) through an entry panel.
//
// The save writes one "OUT" card line per line, the header and the lines in
// one transaction on the server, under the items' locks, and only while each
// lot still holds what its lines take (the summary's balance less the issues
// it does not contain: SummaryLotLimit): two workstations issuing from one
// lot at once never take more than it holds; the later is refused
// (UserError naming the item and lot) and nothing of it is written. Checks
// say their message through `ui` and return false; server errors are
// DatabaseError. The references outlive the editor.
class DwSubStockOutEditor {
public:
    static const QString kReturnToStore;  // "คืนคลังใหญ่": the receiver that names a store
    static const QString kChooseStore;  // "กรุณาเลือกคลังที่จ่าย"
    static inline const QString& kLotEmpty = IssueLineEntry::kLotEmpty;
    static const QString kNoReceipt;  // "ผิดพลาด สินค้านี้ ไม่มีการรับเข้า ติดต่อผู้พัฒนา "
    static const QString kQuantityMissing;  // "กรุณาระบุจำนวนจ่าย"
    static const QString kNoLines;          // "กรุณาเลือกสินค้า"
    static const QString kNoReceiver;       // "กรุณาเลือกจ่ายไปยัง "
    static inline const QString& kCheckAgain = SecondPressGate::kMessage;

    // The entry panel: the lot picked (lotId: its receipt line,
    // ds_substockin_detail_id) and the quantity to issue.
    using Entry = IssueLineEntry::Entry;

    DwSubStockOutEditor(DataSource& dw, const SessionState& session, UiServices& ui);

    // The opening steps: the stores, the department's name and receivers, a
    // new issue numbered with the year's next document number.
    void open(qint64 departmentId, const QDateTime& now = QDateTime::currentDateTime());

    RecordSet& header() { return header_; }
    // Lines with the item's display name (name).
    RecordSet& lines() { return lines_; }
    const RecordSet& receivers() const { return receivers_; }
    const RecordSet& warehouses() const { return warehouses_; }
    const QString& departmentName() const { return departmentName_; }
    qint64 departmentId() const { return departmentId_; }

    // Chooses the receiver by name; true when it is the return to a store
    // (the store must then be shown).
    bool chooseReceiver(const QString& name);
    void chooseWarehouse(const QString& name);

    // "เลือกสินค้า": false (after the message) when there is no department.
    bool canPick();
    // Takes the picker's current row (however the picker was closed) into
    // the entry panel: quantity and its maximum = the lot's balance.
    void takeLot(const RecordSet& pickerRows);
    Entry& entry() { return entry_.entry(); }
    // "ตกลง": puts the entry into the lines; a lot already there is
    // overwritten. False (after the message) for a quantity below 1.
    bool putEntry();
    // Clicking a line puts it back into the entry panel.
    void selectLine(int row);

    // "บันทึกรายการ": the checks, the two-press confirmation, a date more than
    // a year from the day the editor opened only when the user confirms it
    // (DocumentDate), the save; true when written (the window closes).
    bool save();
    qint64 issueId() const { return issueId_; }

private:
    void write();

    DataSource& dw_;
    const SessionState& session_;
    UiServices& ui_;
    RecordSet warehouses_;
    RecordSet receivers_;
    RecordSet header_;
    RecordSet lines_;
    IssueLineEntry entry_;
    qint64 departmentId_ = 0;
    QString departmentName_;
    qint64 issueId_ = 0;
    SecondPressGate secondPress_;
    QDate today_;
};

}  // namespace orvane
