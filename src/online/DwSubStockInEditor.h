#pragma once

#include "core/source/DataSource.h"
#include "core/util/SessionState.h"
#include "core/util/UiServices.h"
#include "online/SecondPressGate.h"

#include <QDateTime>

namespace orvane {

// The receipt of one hospital issue, behind DwSubStockInEditForm: a
// ds_substockin header and its lines, made line by line from the issue
// (ds_stockout) as issued, each paired with the unit's own HIS item through
// ds_pcu_icode. Only the receipt date can be changed.
//
// The confirmation writes the card lines, the header and the lines in one
// transaction on the server, under a lock on the issue, and only while no
// receipt of the issue exists there: two workstations confirming one issue
// at once give one receipt; the other is refused (UserError naming the
// issue's number) and nothing of it is written. Checks say their message
// through `ui` and return false; server errors are DatabaseError. The
// references outlive the editor.
class DwSubStockInEditor {
public:
    static const QString kUnpaired;  // "พบรายการที่ไม่มีการจับคู่ ใน HOSxP จำนวน : "
    static const QString kNoExpiry;  // "วันหมดอายุ มีค่าว่าง"
    static const QString kNoLot;     // "Lot No มีค่าว่าง"
    static inline const QString& kCheckAgain = SecondPressGate::kMessage;

    DwSubStockInEditor(DataSource& dw, const SessionState& session, UiServices& ui);

    // The opening steps: the issue, its receipt when there is one, else a new
    // receipt copied from the issue with one line per issue line (the number
    // of unpaired lines is told). The receipt date is `now`.
    void open(qint64 stockoutId, const QDateTime& now = QDateTime::currentDateTime());

    RecordSet& header() { return header_; }
    // Receipt lines with the hospital item's name (product_name) and the
    // paired HIS item's name (hosxp_name).
    RecordSet& lines() { return lines_; }
    const RecordSet& departments() const { return departments_; }
    const RecordSet& warehouses() const { return warehouses_; }
    bool isNew() const { return receiptId_ == 0; }
    qint64 receiptId() const { return receiptId_; }
    int unpairedCount() const { return unpaired_; }

    void setReceiptDate(const QDateTime& when);

    // "ยืนยันรับของ": the checks in order, the two-press confirmation, a date
    // more than a year from the day the editor opened only when the user
    // confirms it (DocumentDate), then
    // the save (a new receipt with its card lines; an existing one re-saves
    // its date only). True when written (the window closes).
    bool confirm();

private:
    void newReceipt(const RecordSet& issue, const QDateTime& now);
    bool checkLines();
    void writeNew();

    DataSource& dw_;
    const SessionState& session_;
    UiServices& ui_;
    RecordSet departments_;
    RecordSet warehouses_;
    RecordSet header_;
    RecordSet lines_;
    qint64 stockoutId_ = 0;
    qint64 receiptId_ = 0;
    QString issueNumber_;
    int unpaired_ = 0;
    SecondPressGate secondPress_;
    QDate today_;
};

}  // namespace orvane
