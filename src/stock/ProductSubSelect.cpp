/*
 * Builds one query on ds_subproduct from the text and the two filter switches, and keeps its
 * result in rows_ until the next search that runs.
 */
#include "stock/ProductSubSelect.h"

#include "core/db/SqlText.h"
#include "stock/ItemDisplayName.h"

namespace orvane {

RecordSet& ProductSubSelect::search(const QString& text, const Filter& filter)
{
    // The test is on the untrimmed text, so a text of spaces alone still runs the query.
    if (text.isEmpty())
        return rows_;
    const QString name = itemDisplayNameSql(QStringLiteral("a"));
    QString sql = QStringLiteral(
                      "select d.department_name,a.from_his,a.icode,%1 as name,\"\" as drugplan_name"
                      " from ds_subproduct a left join stock_department d on d.department_id=a.department_id"
                      " where %1 like ? and a.department_id=?")
                      .arg(name);
    if (!filter.allProducts)
        sql += QStringLiteral(" and a.istatus=\"Y\"");
    // ifnull keeps items whose sub_yn is null; a bare comparison would drop them.
    if (!filter.subItems)
        sql += QStringLiteral(" and ifnull(a.sub_yn,\"\")<>\"Y\"");
    sql += QStringLiteral(" order by a.name");
    rows_ = source_.getDataSet(sql, {orvane::sql::likeContaining(text.trimmed()), filter.departmentId});
    return rows_;
}

}  // namespace orvane
