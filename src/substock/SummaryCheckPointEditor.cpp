/*
 * Loads one month's summary of the local sub-stock, lets its lines be recomputed in memory and
 * replaces or deletes the saved copy. open() has to come first: until then summary_ is null, and
 * the methods for saving, recalculating, removing and viewing dereference it. The lock flag is
 * read once by open(), may be changed in memory by setLocked() and reaches the database with the
 * next save(). Header and lines are written in one transaction, and linesView() copies the same
 * lines for display.
 */
#include "substock/SummaryCheckPointEditor.h"

#include "core/util/UserError.h"
#include "stock/IssueLimit.h"
#include "stock/SummaryRecord.h"
#include "substock/LocalSubStock.h"
#include "substock/ViewField.h"

namespace orvane {

namespace {

using localsubstock::kDepartmentId;

// Rows per insert statement: a few hundred keep both the statement and the
// round trips few.
constexpr std::size_t kRowsPerInsert = 400;

// Sends the lines in multi-row inserts of up to kRowsPerInsert rows: 950 lines become statements
// of 400, 400 and 150. An empty vector sends nothing, so such a month is saved as a header without
// lines. The transaction belongs to the caller.
void insertLines(DataSource& source, const QString& code, const QString& budgetYear,
                 const std::vector<SubStockSummaryLine>& lines)
{
    // The nine placeholders, the nine values bound per line and the nine column names below must
    // agree in number and order; a new column has to be added in all three places. A full batch
    // binds 3600 values.
    const QString row = u'(' + sqlPlaceholders(9) + u')';
    for (std::size_t from = 0; from < lines.size(); from += kRowsPerInsert) {
        const std::size_t to = std::min(lines.size(), from + kRowsPerInsert);
        SqlParams params;
        QStringList rows;
        for (std::size_t i = from; i < to; ++i) {
            const SubStockSummaryLine& l = lines[i];
            params << code << kDepartmentId << l.icode << budgetYear << l.name << l.income << l.qtyIn
                   << l.hosxpOut << l.balance;
            rows << row;
        }
        source.getDataSet(
            QStringLiteral("insert into ds_substock_summary_detail (substock_summary_code, "
                           "department_id, icode, budget_year, name, income, qty_in, hosxp_out, "
                           "balance) values %1")
                .arg(rows.join(u',')),
            params);
    }
}

}  // namespace

SummaryCheckPointEditor::SummaryCheckPointEditor(DataSource& source, bool isAdmin)
    : source_(source), isAdmin_(isAdmin)
{}

// Drops the month opened before, with its unsaved lines and lock choice. An empty flag from
// lockFlag() counts as "N".
void SummaryCheckPointEditor::open(int buddhistYear, int month)
{
    summary_ = std::make_unique<SubStockMonthSummary>(source_, buddhistYear, month);
    const QString flag = monthsummary::lockFlag(source_, summary_->code(), kDepartmentId);
    lockFlag_ = flag.isEmpty() ? QStringLiteral("N") : flag;
    summary_->load();
}

// The window's end is the day after the last day covered: an end on 1 April gives 31 March, which
// save() stores with the time 23:59:59.
QDate SummaryCheckPointEditor::dateSummary() const
{
    return summary_->window().end.date().addDays(-1);
}

// Without admin rights the call is ignored silently, so the flag read by open() is what save()
// writes back.
void SummaryCheckPointEditor::setLocked(bool locked)
{
    if (isAdmin_)
        lockFlag_ = locked ? QStringLiteral("Y") : QStringLiteral("N");
}

// The recalculation runs before save() opens its transaction, so when a locked month is refused
// the new figures remain in memory only.
void SummaryCheckPointEditor::recalculateAndSave(const QString& staff)
{
    summary_->recalculate();
    save(staff);
}

// The old summary is deleted before the new one is inserted under the same code and department.
// commit() is the last step, so an exception from any step before it skips the commit.
void SummaryCheckPointEditor::save(const QString& staff)
{
    const QString code = summary_->code();
    const QString budgetYear = QString::number(fiscalYear(summary_->year(), summary_->month()));
    Transaction tx(source_);
    // Asks the database rather than lockFlag_, which may be out of date or already changed by
    // setLocked().
    monthsummary::refuseLocked(source_, code, kDepartmentId, isAdmin_);
    monthsummary::deleteSummary(source_, code, kDepartmentId);
    source_.getDataSet(
        QStringLiteral("insert into ds_substock_summary (substock_summary_code, department_id, "
                       "budget_year, peroid_year, peroid_month, date_summary, time_summary, "
                       "`lock`, staff) values (?,?,?,?,?,?,?,?,?)"),
        {code, kDepartmentId, budgetYear, QString::number(summary_->year()), monthText(summary_->month()),
         dateSummary(), QStringLiteral("23:59:59"), lockFlag_, staff});
    insertLines(source_, code, budgetYear, summary_->lines());
    monthsummary::record(source_, code, kDepartmentId, monthsummary::kComputed, staff);
    tx.commit();
}

// The month stays loaded in memory, so a later save() would write it again.
void SummaryCheckPointEditor::remove(const QString& staff)
{
    monthsummary::remove(source_, summary_->code(), kDepartmentId, isAdmin_, staff);
}

// Returns a copy that later recalculations do not touch. The values in appendRow() are matched to
// the fields by position, so both lists must keep the same order.
RecordSet SummaryCheckPointEditor::linesView() const
{
    RecordSet view({viewField(QStringLiteral("name"), FieldType::String, 300),
                    viewField(QStringLiteral("income"), FieldType::Int32),
                    viewField(QStringLiteral("qty_in"), FieldType::Int32),
                    viewField(QStringLiteral("hosxp_out"), FieldType::Int32),
                    viewField(QStringLiteral("balance"), FieldType::Int32),
                    viewField(QStringLiteral("icode"), FieldType::String, 7)});
    view.reserveRows(int(summary_->lines().size()));
    for (const SubStockSummaryLine& l : summary_->lines())
        view.appendRow({l.name, l.income, l.qtyIn, l.hosxpOut, l.balance, l.icode}, false);
    view.first();
    return view;
}

}  // namespace orvane
