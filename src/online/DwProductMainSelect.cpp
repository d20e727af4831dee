/*
 * Builds one select over ds_mainproduct, narrowed by the option flags, and keeps the result in
 * rows_, which search() and rows() hand out by reference, so a later search replaces what the
 * caller holds.
 */
#include "online/DwProductMainSelect.h"

#include "core/db/SqlText.h"
#include "stock/ItemDisplayName.h"

namespace orvane {

RecordSet& DwProductMainSelect::search(const QString& text, const Options& options)
{
    if (text.isEmpty())
        return rows_;
    const QString name = itemDisplayNameSql(QStringLiteral("a"));
    const QString plan = drugPlanDisplayNameSql(QStringLiteral("p"));
    // The name expressions are put into the text, each used twice; the three ? take the pattern,
    // the pattern again and the warehouse.
    QString sql =
        QStringLiteral(
            "select w.warehouse_name,a.drugtype_code,a.from_his,a.icode,%1 as name,%2 as drugplan_name"
            " from ds_mainproduct a left join ds_drugplan p on p.code1=a.drugplan_code"
            " left join stock_warehouse w on w.warehouse_id=a.warehouse_id"
            " where (%1 like ? or %2 like ?) and a.warehouse_id=?")
            .arg(name, plan);
    if (!options.allProducts)
        sql += QStringLiteral(" and a.istatus=\"Y\"");
    // Comparing null with <> is never true in SQL, so unmarked items need the null test.
    if (!options.showSub)
        sql += QStringLiteral(" and (a.sub_yn is null or a.sub_yn<>\"Y\")");
    if (options.pcuOnly)
        sql += QStringLiteral(" and a.pcu=\"Y\"");
    sql += QStringLiteral(" order by a.name");
    const QString pattern = orvane::sql::likeContaining(text.trimmed());
    rows_ = dw_.getDataSet(sql, {pattern, pattern, options.warehouseId});
    return rows_;
}

}  // namespace orvane
