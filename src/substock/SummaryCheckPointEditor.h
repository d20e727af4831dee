#pragma once

#include "core/source/DataSource.h"
#include "substock/SubStockMonthSummary.h"

#include <memory>

namespace orvane {

// The work behind SummaryCheckPointEditForm, the list's "ReCal" and
// orvane-admin's "summary local": the local sub-stock's summary of one
// month, computed and saved.
//
// save() replaces the month's saved summary in one transaction and refuses
// with monthsummary::kLocked (UserError), writing nothing, when the saved
// month is locked and the user lacks "ADMIN" — checked inside that
// transaction, so a month locked by another workstation after the editor
// opened is refused too. DatabaseError from the source. `source` outlives
// the editor.
class SummaryCheckPointEditor {
public:
    SummaryCheckPointEditor(DataSource& source, bool isAdmin);

    // The opening: the month's header (a new one is "N", not saved), its
    // saved lines and "สร้างรายการ".
    void open(int buddhistYear, int month);

    SubStockMonthSummary& summary() { return *summary_; }
    QString code() const { return summary_->code(); }
    QDate dateSummary() const;

    // The "Lock" box: only holders of "ADMIN" may change it.
    bool mayLock() const { return isAdmin_; }
    bool locked() const { return lockFlag_ == QLatin1String("Y"); }
    void setLocked(bool locked);

    // "Recal" then "บันทึก", as the list's "ReCal" and the admin command do.
    void recalculateAndSave(const QString& staff);
    // "บันทึก": the lines as they are now.
    void save(const QString& staff);
    // "ลบ": lines and header; the same refusal for a locked month.
    void remove(const QString& staff);

    // The lines for the grid: name, income, qty_in, hosxp_out, balance, icode.
    RecordSet linesView() const;

private:
    DataSource& source_;
    bool isAdmin_;
    std::unique_ptr<SubStockMonthSummary> summary_;
    QString lockFlag_ = QStringLiteral("N");
};

}  // namespace orvane
