/*
 * Replaces a unit's stored month summary: checks the lock, deletes the old rows, then writes the
 * header, the lines and the records of the computation, all before one commit. The lines go out as
 * multi-row inserts whose column names and values both follow summaryColumns(), so the two cannot
 * drift apart.
 */
#include "online/MonthSummaryWriter.h"

#include "online/SummaryLotLimit.h"
#include "stock/IssueLimit.h"

namespace orvane::monthsummary {

namespace {

// Rows per insert statement: a few hundred keep both the statement and the
// round trips few.
constexpr std::size_t kRowsPerInsert = 400;

void insertLines(DataSource& dw, const MonthSummaryRequest& request, const std::vector<SummaryLine>& lines)
{
    const auto& columns = summaryColumns();
    QStringList names{QStringLiteral("substock_summary_code"), QStringLiteral("department_id")};
    for (const SummaryColumn& c : columns)
        names << QLatin1String(c.name);
    // One group of placeholders per line. The loop below must append a line's values in the order
    // of `names`: code, department, then the summary columns.
    const QString row = u'(' + sqlPlaceholders(names.size()) + u')';
    const QString code = request.code();
    // 900 lines go out as 400, 400 and 100; with no lines nothing is sent and the summary is a
    // header alone.
    for (std::size_t from = 0; from < lines.size(); from += kRowsPerInsert) {
        const std::size_t to = std::min(lines.size(), from + kRowsPerInsert);
        SqlParams params;
        params.reserve(qsizetype((to - from) * std::size_t(names.size())));
        QStringList rows;
        for (std::size_t i = from; i < to; ++i) {
            params << code << request.departmentId;
            for (const SummaryColumn& c : columns)
                params << c.get(lines[i]);
            rows << row;
        }
        dw.getDataSet(QStringLiteral("insert into ds_substock_summary_detail (%1) values %2")
                          .arg(names.join(u','), rows.join(u',')),
                      params);
    }
}

}  // namespace

void save(DataSource& dw, const MonthSummaryRequest& request, const std::vector<SummaryLine>& lines,
          const QString& lockFlag, const QString& staff, const QDateTime& computedAt, bool mayChangeLocked)
{
    const QString code = request.code();
    Transaction tx(dw);
    // Comes before the delete: once the header row is gone, its `lock` can no longer be read.
    refuseLocked(dw, code, request.departmentId, mayChangeLocked);
    deleteSummary(dw, code, request.departmentId);
    // The summary is dated the day before the window's end, at 23:59:59; computedAt goes only to
    // recordSummaryComputed.
    dw.getDataSet(QStringLiteral("insert into ds_substock_summary (substock_summary_code, department_id, "
                                 "budget_year, peroid_year, peroid_month, date_summary, time_summary, "
                                 "`lock`, staff) values (?,?,?,?,?,?,?,?,?)"),
                  {code, request.departmentId, request.budgetYearText(), QString::number(request.year),
                   monthText(request.month), request.window().end.date().addDays(-1),
                   QStringLiteral("23:59:59"), lockFlag, staff});
    insertLines(dw, request, lines);
    recordSummaryComputed(dw, request.departmentId, code, computedAt);
    record(dw, code, request.departmentId, kComputed, staff);
    if (lockFlag == QLatin1String("Y"))
        record(dw, code, request.departmentId, kLockedAction, staff);
    tx.commit();
}

}  // namespace orvane::monthsummary
