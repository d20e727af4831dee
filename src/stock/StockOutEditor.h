#pragma once

#include "core/source/DataSource.h"
#include "core/util/SessionState.h"
#include "core/util/UiServices.h"
#include "stock/IssueLineEntry.h"

#include <QDateTime>

namespace orvane {

// An issue from a main store to a sub-stock, behind StockOutEditForm: a
// ds_stockout header and new lines, each a lot group picked in
// SelectProductInStock with a quantity. Saved lines are never loaded:
// editing an issue adds lines to it, while no sub-stock has received it.
//
// The save writes one "OUT" card line per line, the header and the lines in
// one transaction under the items' locks (StockCardPosting). Each lot group
// may give no more than it holds in the issuing store, and never more than
// the item's balance there, read again under the locks: two workstations
// issuing the same units at once cannot both succeed; the later is refused
// (UserError naming the item and lot) and nothing of it is written. Adding
// to an issue is refused the same way once a sub-stock received it. Checks
// say their message through `ui` and return false; database errors are
// DatabaseError. The references outlive the editor.
class StockOutEditor {
public:
    static const QString kChooseStore;  // "กรุณาเลือกคลังที่จ่าย"
    static const QString kChooseDepartment;  // "กรุณาเลือกปลายทาง"
    static inline const QString& kLotEmpty = IssueLineEntry::kLotEmpty;
    static const QString kQuantityMissing;  // "กรุณาระบะจำนวนจ่าย" (sic)
    static const QString kNoLines;          // "กรุณาเลือกสินค้า"
    static const QString kDocumentPrefix;   // "ds_stockout_doc_"

    // The lot being entered (lotId: ds_stockin_detail_id; price: its last price).
    using Entry = IssueLineEntry::Entry;

    StockOutEditor(DataSource& source, const SessionState& session, UiServices& ui);

    // issueId 0 opens a new issue numbered with the year's next document
    // number (read, not drawn); an existing issue takes new lines.
    void open(qint64 issueId, const QDateTime& now = QDateTime::currentDateTime());
    bool isNew() const { return openedId_ == 0; }

    RecordSet& header() { return header_; }
    RecordSet& lines() { return lines_; }
    const RecordSet& stores() const { return stores_; }
    const RecordSet& departments() const { return departments_; }
    qint64 storeId() const { return header_.value(u"warehouse_id").toLongLong(); }
    qint64 departmentId() const { return header_.value(u"stock_department_id").toLongLong(); }

    void setDate(const QDateTime& when);
    // The issuing store by name (id 0 when unknown): the entry and the
    // unsaved lines are cleared.
    void chooseStore(const QString& name);
    void chooseDepartment(const QString& name);

    // "เลือกสินค้า": false (after the message) without store or sub-stock.
    bool canPick();
    // Takes the picker's current row into the entry: the quantity limit is
    // the smaller of the lot group's balance and the item's balance.
    void takeLot(const RecordSet& pickerRows);
    Entry& entry() { return entry_.entry(); }
    // "ตกลง": a lot already in the lines gets the new quantity.
    bool putEntry();
    // Clicking a line puts it back into the entry.
    void selectLine(int row);

    // "บันทึกรายการ"; true when written (the window closes).
    bool save();
    qint64 issueId() const { return issueId_; }

private:
    void write();

    DataSource& source_;
    const SessionState& session_;
    UiServices& ui_;
    RecordSet stores_;
    RecordSet departments_;
    RecordSet header_;
    RecordSet lines_;
    IssueLineEntry entry_;
    qint64 openedId_ = 0;
    qint64 issueId_ = 0;
    QDate today_;
};

}  // namespace orvane
