#pragma once

#include "core/source/DataSource.h"
#include "core/source/NamedLocks.h"
#include "online/MonthSummary.h"

#include <QDateTime>
#include <QHash>

#include <chrono>
#include <memory>

namespace orvane {

// The work behind DwSummaryCheckPointEditForm, orvane-admin's "summary
// online" and the demo data: one unit's month summary, computed and saved.
//
// open() takes the month's named lock on the data-centre session and keeps it
// until the editor is destroyed, so a second workstation computing the same
// month waits up to `lockWait` and is then refused (UserError kBusy); it
// never interleaves with the first. Refusals are UserError: a passed summary
// code that is not the month's own (kWrongCode), a locked month for a user
// without "ADMIN" (monthsummary::kLocked), the busy month. Server errors are
// DatabaseError; nothing is written before save(), which replaces the saved
// summary in one transaction.
class DwSummaryCheckPointEditor {
public:
    static const QString kBusy;
    static const QString kWrongCode;

    DwSummaryCheckPointEditor(DataSource& dw, DataSource& local, SummaryProgress& progress, bool isAdmin,
                              std::chrono::seconds lockWait = std::chrono::seconds(5));

    // The opening: `passedCode` is the code the caller chose the month by
    // (empty: the month's own).
    void open(const MonthSummaryRequest& request, const QString& passedCode = {});

    MonthSummary& summary() { return *summary_; }
    const MonthSummaryRequest& request() const { return summary_->request(); }

    // "Recal" then "บันทึก": the lines computed and saved.
    void recalculateAndSave(const QString& staff);
    // "บันทึก": the lines as they are now.
    void save(const QString& staff);
    // "ลบ": the unit's summary of the month, lines and header.
    void remove(const QString& staff);

    // The "Lock" box: only holders of "ADMIN" may change it; a recomputed
    // summary is saved unlocked unless it is set.
    bool mayLock() const { return isAdmin_; }
    bool locked() const { return lockFlag_ == QLatin1String("Y"); }
    void setLocked(bool locked);

    // The lines as a record set for the grids, with the item's display name
    // as `name`.
    RecordSet linesView() const;

private:
    QString lockName(const MonthSummaryRequest& request) const;

    DataSource& dw_;
    DataSource& local_;
    SummaryProgress& progress_;
    bool isAdmin_;
    std::chrono::seconds lockWait_;
    std::unique_ptr<NamedLocks> monthLock_;
    std::unique_ptr<MonthSummary> summary_;
    QString lockFlag_ = QStringLiteral("N");
    QDateTime computedAt_;
    QHash<QString, QString> names_;
};

}  // namespace orvane
