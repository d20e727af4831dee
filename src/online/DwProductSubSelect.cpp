/*
 * Runs one select over the department's ds_subproduct items and keeps the result in rows_, which
 * both accessors return by reference.
 */
#include "online/DwProductSubSelect.h"

#include "online/ItemDisplayName.h"

namespace orvane {

RecordSet& DwProductSubSelect::search(const QString& text, qint64 departmentId, bool allProducts)
{
    // Tested before trimming: a text of blanks goes on to the query as %%, which matches every
    // item that has a display name.
    if (text.isEmpty())
        return rows_;
    const QString name = itemDisplayNameSql(QStringLiteral("a"));
    QString sql = QStringLiteral(
                      "select d.department_name,a.from_his,a.icode,%1 as name,\"\" as drugplan_name"
                      " from ds_subproduct a left join stock_department d on d.department_id=a.department_id"
                      " where %1 like ? and a.department_id=?")
                      .arg(name);
    if (!allProducts)
        sql += QStringLiteral(" and a.istatus=\"Y\"");
    sql += QStringLiteral(" order by a.name");
    rows_ = dw_.getDataSet(sql, {QLatin1Char('%') + text.trimmed() + QLatin1Char('%'), departmentId});
    return rows_;
}

}  // namespace orvane
