#pragma once

#include "core/source/DataSource.h"
#include "core/util/SessionState.h"
#include "core/util/UiServices.h"

#include <QDateTime>

namespace orvane {

// The adjustment of one main-store lot to a counted balance, behind
// StockAdjustForm. The lot is adjusted in the store of its newest card
// line: B is the lot's balance there, I the item's balance there; the new
// "ADJ" line books N − B in (N > B) or out (N < B), or nothing (N = B, the
// line is still written as the record of the count).
//
// The save goes through StockCardPosting (under the item's lock, reading B
// and I again there), so a movement saved meanwhile on another workstation
// is built on, not overwritten: the lot ends at N whatever happened between
// opening and saving. A negative N is refused with kNegative. The
// references outlive the editor; database errors are DatabaseError.
class StockAdjustEditor {
public:
    static const QString kNegative;  // "ปรับติดลบไม่ได้ "

    StockAdjustEditor(DataSource& source, const SessionState& session, UiServices& ui);

    // The lot's card lines, its reference line and the item's balance; N
    // starts at B. False when the lot has no card line.
    bool open(qint64 lotId, const QDateTime& now = QDateTime::currentDateTime());

    // The lot's card lines, in key order.
    RecordSet& lines() { return lines_; }
    qint64 lotId() const { return lotId_; }
    qint64 store() const { return store_; }
    const QString& icode() const { return icode_; }
    const QString& itemName() const { return itemName_; }
    const QString& lotNo() const { return lotNo_; }
    int lotBalance() const { return lotBalance_; }    // B
    int itemBalance() const { return itemBalance_; }  // I

    // "ปรับเป็น" (every change) and "คำนวณ".
    void setTarget(int target);
    int target() const { return target_; }
    void setWhen(const QDateTime& when) { when_ = when; }
    QDateTime when() const { return when_; }
    int qtyIn() const { return target_ > lotBalance_ ? target_ - lotBalance_ : 0; }
    int qtyOut() const { return target_ < lotBalance_ ? lotBalance_ - target_ : 0; }
    int newItemBalance() const { return itemBalance_ + qtyIn() - qtyOut(); }
    int newLotBalance() const { return target_; }

    // "บันทึกการปรับ": true when written (the window closes).
    bool save();

private:
    DataSource& source_;
    const SessionState& session_;
    UiServices& ui_;
    RecordSet lines_;
    qint64 lotId_ = 0;
    qint64 store_ = 0;
    QString icode_;
    QString itemName_;
    QString lotNo_;
    int lotBalance_ = 0;
    int itemBalance_ = 0;
    int target_ = 0;
    QDateTime when_;
};

}  // namespace orvane
