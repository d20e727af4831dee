/*
 * Runs one department's month summary from opening to saving, around a MonthSummary held in
 * memory. open() takes the month's named lock, checks the lock flag, notes the server's time and
 * loads item names. The lines are then computed and written with the flag and time that open()
 * left behind. save(), remove() and recalculateAndSave() dereference the summary, so they need an
 * open() that succeeded first.
 */
#include "online/DwSummaryCheckPointEditor.h"

#include "core/util/UserError.h"
#include "online/MonthSummaryWriter.h"
#include "stock/ItemDisplayName.h"

namespace orvane {

const QString DwSummaryCheckPointEditor::kBusy =
    QStringLiteral("มีเครื่องอื่นกำลังสรุปยอดเดือนนี้ของหน่วยงานอยู่ กรุณารอให้เสร็จแล้วสรุปยอดอีกครั้ง");
const QString DwSummaryCheckPointEditor::kWrongCode = QStringLiteral("รหัสสรุปยอด %1 ไม่ตรงกับเดือนที่สรุป (%2)");

DwSummaryCheckPointEditor::DwSummaryCheckPointEditor(DataSource& dw, DataSource& local,
                                                     SummaryProgress& progress, bool isAdmin,
                                                     std::chrono::seconds lockWait)
    : dw_(dw), local_(local), progress_(progress), isAdmin_(isAdmin), lockWait_(lockWait)
{}

// The name ends in department and summary code, so different months or departments of one database
// do not block each other. Workstations must build the identical string to exclude one another.
QString DwSummaryCheckPointEditor::lockName(const MonthSummaryRequest& request) const
{
    // Named locks are server-wide: a digest of the database keeps the months of
    // two data-centre databases on one server apart.
    const QString database = dw_.sqlString(QStringLiteral("select left(md5(ifnull(database(),'')),8)"));
    return QStringLiteral("orvane:summary:%1:%2:%3")
        .arg(database)
        .arg(request.departmentId)
        .arg(request.code());
}

// The code check comes before any state changes, so a mismatched code leaves a previously opened
// month and its lock in place. Later refusals leave no summary, because summary_ is cleared first.
void DwSummaryCheckPointEditor::open(const MonthSummaryRequest& request, const QString& passedCode)
{
    // A code that is not the month's own would delete another month's summary.
    if (!passedCode.isEmpty() && passedCode != request.code())
        throw UserError(kWrongCode.arg(passedCode, request.code()));
    summary_.reset();
    monthLock_.reset();
    // The old lock was reset above because assignment alone would destroy it only after the new
    // one had been obtained. The flag is read under the new lock.
    monthLock_ = std::make_unique<NamedLocks>(dw_, QStringList{lockName(request)}, lockWait_, kBusy);
    if (monthsummary::lockFlag(dw_, request.code(), request.departmentId) == QLatin1String("Y") && !isAdmin_)
        throw UserError(monthsummary::kLocked);
    lockFlag_ = QStringLiteral("N");
    // Issues entered after this moment are not inside the summary: the issue
    // window's limit subtracts them.
    computedAt_ = dw_.sqlData(QStringLiteral("select now()")).toDateTime();

    const RecordSet items =
        dw_.getDataSet(QStringLiteral("select a.icode, %1 from ds_subproduct a where a.department_id=?")
                           .arg(itemDisplayNameSql("a")),
                       {request.departmentId});
    names_.clear();
    for (int r = 0; r < items.rowCount(); ++r)
        names_.insert(items.valueAt(r, 0).toString(), items.valueAt(r, 1).toString());

    summary_ = std::make_unique<MonthSummary>(dw_, local_, request, progress_);
    summary_->start();
}

// An exception from the computation skips save(), so the stored summary stays as it was.
void DwSummaryCheckPointEditor::recalculateAndSave(const QString& staff)
{
    summary_->recalculate();
    save(staff);
}

void DwSummaryCheckPointEditor::save(const QString& staff)
{
    progress_.status(QStringLiteral("บันทึกข้อมูล"));
    monthsummary::save(dw_, request(), summary_->lines(), lockFlag_, staff, computedAt_, isAdmin_);
}

// The flag check is left to monthsummary::remove, which receives isAdmin_. The lines in memory
// stay.
void DwSummaryCheckPointEditor::remove(const QString& staff)
{
    monthsummary::remove(dw_, request().code(), request().departmentId, isAdmin_, staff);
}

// Changes only the flag in memory; the database sees it at the next save(). open() sets it back to
// "N", so call this after open().
void DwSummaryCheckPointEditor::setLocked(bool locked)
{
    if (!isAdmin_)
        throw UserError(monthsummary::kLocked);
    lockFlag_ = locked ? QStringLiteral("Y") : QStringLiteral("N");
}

// Before a successful open() the result has its columns but no rows, so a grid can still be bound.
// Values are pushed in the order of the fields: name first, then summaryColumns().
RecordSet DwSummaryCheckPointEditor::linesView() const
{
    const auto field = [](const QString& name, FieldType type, int size) {
        FieldDef f;
        f.name = name;
        f.type = type;
        f.size = size;
        return f;
    };
    std::vector<FieldDef> fields{field(QStringLiteral("name"), FieldType::String, 300)};
    for (const SummaryColumn& c : summaryColumns())
        fields.push_back(field(QLatin1String(c.name), c.type, c.type == FieldType::String ? 50 : 0));
    RecordSet view(std::move(fields));
    if (!summary_)
        return view;
    view.reserveRows(int(summary_->lines().size()));
    for (const SummaryLine& line : summary_->lines()) {
        // An item missing from names_ shows its code as its name.
        std::vector<QVariant> values{names_.value(line.icode, line.icode)};
        for (const SummaryColumn& c : summaryColumns())
            values.push_back(c.get(line));
        view.appendRow(values, false);
    }
    return view;
}

}  // namespace orvane
