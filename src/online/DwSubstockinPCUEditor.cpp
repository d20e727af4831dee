/*
 * Loads a receipt's lines for editing and writes the changed ones back; open() must come before
 * save(), which works on the same row set.
 */
#include "online/DwSubstockinPCUEditor.h"

#include "stock/ItemDisplayName.h"

namespace orvane {

void DwSubstockinPCUEditor::open(qint64 receiptId)
{
    lines_ = dw_.getDataSet(
        QStringLiteral("select d.*,%1 as name from ds_substockin_detail d"
                       " left join ds_substockin i on i.ds_substockin_id=d.ds_substockin_id"
                       " left join ds_subproduct sp on sp.icode=d.icode and sp.department_id=i.department_id"
                       " where d.ds_substockin_id=? order by d.ds_substockin_detail_id")
            .arg(itemDisplayNameSql(QStringLiteral("sp"))),
        {receiptId});
}

void DwSubstockinPCUEditor::save()
{
    // An edit still open is posted first, or the change count would miss it.
    lines_.post();
    if (lines_.changeCount() == 0)
        return;
    Transaction tx(dw_);
    dw_.updateDeltas({{lines_.changeLog(), QStringLiteral("select * from ds_substockin_detail")}});
    tx.commit();
    // Merged after the commit, so a failed write keeps its changes for another try.
    lines_.mergeChangeLog();
}

}  // namespace orvane
