/*
 * Searches local items by display name and keeps the latest result in rows_, which both methods
 * return by reference.
 */
#include "online/ProductSelect.h"

#include "core/db/SqlText.h"
#include "stock/ItemDisplayName.h"

namespace orvane {

RecordSet& ProductSelect::search(const QString& text, bool allProducts)
{
    if (text.isEmpty())
        return rows_;
    const QString name = itemDisplayNameSql(QStringLiteral("s"));
    // %1 stands twice, so the name shown is the same expression as the one searched.
    QString sql = QStringLiteral("select s.icode,%1 as name from s_drugitems s where %1 like ?").arg(name);
    if (!allProducts)
        sql += QStringLiteral(" and s.istatus=\"Y\"");
    sql += QStringLiteral(" order by s.name");
    rows_ = local_.getDataSet(sql, {orvane::sql::likeContaining(text)});
    return rows_;
}

}  // namespace orvane
