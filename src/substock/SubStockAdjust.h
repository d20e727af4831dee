#pragma once

#include "core/source/DataSource.h"
#include "core/util/SessionState.h"
#include "core/util/UiServices.h"

#include <QDateTime>

namespace orvane {

// The adjustment of one lot in a local sub-stock, behind SubStockAdjustForm:
// sets the lot's balance to a counted value with one "ADJ" card line. The
// lot's and the item's balances are those of the sub-stock being adjusted,
// read again by the save under the item's lock (StockCardPosting), so a
// count entered while another workstation issues from the lot still lands
// on the balance that the card holds then.
//
// The counting aid starts from the lot's balance: the counted total typed
// is the new lot balance, and the difference shows what the line adds or
// takes away. Checks say their message through `ui`; a negative balance is
// refused ("ปรับติดลบไม่ได้ "). The references outlive the object.
class SubStockAdjust {
public:
    SubStockAdjust(DataSource& source, const SessionState& session, UiServices& ui);

    // The lot's card lines in the sub-stock, newest last; false (nothing to
    // adjust) when the lot has none there.
    bool open(qint64 lotId, qint64 departmentId, const QDateTime& now = QDateTime::currentDateTime());

    RecordSet& lotLines() { return lotLines_; }
    const QString& icode() const { return icode_; }
    const QString& lotNo() const { return lotNo_; }
    int lotBalance() const { return lotBalance_; }    // "คงเหลือแยก Lot"
    int itemBalance() const { return itemBalance_; }  // "คงเหลือทั้งหมด"

    // "ปรับเป็น" and what the line will carry ("คำนวณ").
    int newBalance() const { return newBalance_; }
    void setNewBalance(int balance) { newBalance_ = balance; }
    int qtyIn() const { return std::max(newBalance_ - lotBalance_, 0); }
    int qtyOut() const { return std::max(lotBalance_ - newBalance_, 0); }
    int itemBalanceAfter() const { return itemBalance_ + newBalance_ - lotBalance_; }

    // "ช่วยคิดปรับยอด": the counted total; "Cal" sets the difference and the
    // new balance from it.
    int trueStock() const { return trueStock_; }
    int adjustValue() const { return trueStock_ - lotBalance_; }
    void setTrueStock(int counted);

    QDateTime when() const { return when_; }
    void setWhen(const QDateTime& when) { when_ = when; }

    // "บันทึกการปรับ": true when written.
    bool save();

private:
    DataSource& source_;
    const SessionState& session_;
    UiServices& ui_;
    RecordSet lotLines_;
    qint64 lotId_ = 0;
    qint64 departmentId_ = 0;
    QString icode_;
    QString lotNo_;
    int lotBalance_ = 0;
    int itemBalance_ = 0;
    int newBalance_ = 0;
    int trueStock_ = 0;
    QDateTime when_;
};

}  // namespace orvane
