/*
 * Moves one report between its `reporttemplate` row and a StoredReport held in memory. Loading and
 * saving use the same seven columns in the same order.
 */
#include "reports/StoredReport.h"

#include "core/source/DataSource.h"

namespace orvane::reports {

std::optional<StoredReport> StoredReport::load(DataSource& source, const QString& name)
{
    RecordSet rows = source.getDataSet(
        QStringLiteral("select name, template, sqltext, sqlparam, script, script_dfm, module "
                       "from reporttemplate where name = ?"),
        {name});
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    // Fields are read by position, so the indexes 0 to 6 must follow the select list's order.
    rows.first();
    StoredReport r;
    r.name = rows.asString(0);
    r.templateText = rows.value(1).toByteArray();
    r.sqltext = rows.asString(2);
    r.sqlparam = rows.asString(3);
    r.script = rows.asString(4);
    r.scriptDfm = rows.value(5).toByteArray();
    r.module = rows.asString(6);
    return r;
}

void StoredReport::save(DataSource& source) const
{
    // The old row goes first, so that the insert replaces it and a name does not end up with two
    // rows.
    source.getDataSet(QStringLiteral("delete from reporttemplate where name = ?"), {name});
    // An empty script or form is stored as NULL; the other columns are written as they are.
    source.getDataSet(
        QStringLiteral("insert into reporttemplate (name, template, sqltext, sqlparam, script, "
                       "script_dfm, module) values (?, ?, ?, ?, ?, ?, ?)"),
        {name, templateText, sqltext, sqlparam, script.isEmpty() ? QVariant() : QVariant(script),
         scriptDfm.isEmpty() ? QVariant() : QVariant(scriptDfm), module});
}

}  // namespace orvane::reports
