/*
 * Queries reporttemplate for the module combo and the report list, with the values passed as SQL
 * parameters. search() keeps its result in reports_, which nameAt() reads by row, so each new
 * search changes what a row number means.
 */
#include "reports/ReportList.h"

#include "core/db/SqlText.h"
#include "core/source/DataSource.h"

namespace orvane::reports {

const QString ReportList::kOnlineModule = QStringLiteral("คลังย่อย");

QStringList ReportList::modules()
{
    QString sql = QStringLiteral(
        "select distinct module from reporttemplate where name like 'CUSTOM-DS%' and module is not null"
        " and module <> ''");
    SqlParams params;
    if (online_) {
        sql += QStringLiteral(" and module = ?");
        params << kOnlineModule;
    }
    return source_.sqlList(sql + QStringLiteral(" order by module"), params);
}

const RecordSet& ReportList::search(const QString& text, const QString& module)
{
    QString sql = QStringLiteral("select name, sqltext, module from reporttemplate where name like ?");
    SqlParams params{QStringLiteral("CUSTOM-") + orvane::sql::likeStartingWith(text.trimmed())};
    // Online the caller's module is ignored, so neither a picked module nor a typed pattern can
    // widen the list.
    const QString onlyModule = online_ ? kOnlineModule : module;
    if (!onlyModule.isEmpty()) {
        sql += QStringLiteral(" and module like ?");
        params << onlyModule;
    }
    reports_ = source_.getDataSet(sql + QStringLiteral(" order by name"), params);
    return reports_;
}

QString ReportList::nameAt(int row) const
{
    if (row < 0 || row >= reports_.rowCount()) {
        return {};
    }
    // Column 0 is the name only because search() selects it first.
    return reports_.valueAt(row, 0).toString();
}

}  // namespace orvane::reports
