#include "online/DwSelectProductInSubStock.h"

#include "core/db/SqlText.h"
#include "online/SummaryLotLimit.h"
#include "stock/FirstExpiringLots.h"
#include "stock/ItemDisplayName.h"

namespace orvane {

RecordSet& DwSelectProductInSubStock::search(qint64 departmentId, const QString& text, bool includeEmpty)
{
    const QString like = sql::likeContaining(text.trimmed());
    const QString name = itemDisplayNameSql(QStringLiteral("sp"));
    const QString latest = latestSummaryCodeSql();
    // What each lot still holds (SummaryLotLimit) in the same statement: its
    // summary balance (summed over the summary's lines of its receipt line)
    // less what was issued from it since. Each summary line is one row (the
    // summary's key); the lots holding nothing are left out before the names
    // are joined.
    rows_ = dw_.getDataSet(
        QStringLiteral(
            "select l.department_id,l.icode,l.lot_no,l.holds as qty_balance,%1 as name,"
            " l.ds_substockin_detail_id,i.ds_doc_no,i.ds_substockin_date,d.in_price,d.expire_date,"
            " \"N\" as first_expiry"
            " from (select sd.department_id,sd.icode,sd.lot_no,sd.ds_substockin_detail_id,"
            "  sum(ifnull(sd.balance,0)) over (partition by sd.ds_substockin_detail_id)"
            "  -ifnull(x.issued,0) as holds"
            "  from ds_substock_summary_detail sd"
            "  left join (%3) x on x.ds_substockin_detail_id=sd.ds_substockin_detail_id"
            "  where sd.department_id=? and sd.substock_summary_code=%2) l"
            " left join ds_subproduct sp on sp.icode=l.icode and sp.department_id=l.department_id"
            " left join ds_substockin_detail d on d.ds_substockin_detail_id=l.ds_substockin_detail_id"
            " left join ds_substockin i on i.ds_substockin_id=d.ds_substockin_id"
            " where (%1 like ? or l.icode like ?)%4"
            " order by l.icode,l.lot_no,l.ds_substockin_detail_id")
            .arg(name, latest, issuedSinceLatestSummarySql(),
                 includeEmpty ? QString() : QStringLiteral(" and l.holds>0")),
        {departmentId, departmentId, departmentId, departmentId, departmentId, like, like});
    markFirstExpiring(rows_);
    return rows_;
}

std::vector<int> DwSelectProductInSubStock::firstExpiringRows() const
{
    return orvane::firstExpiringRows(rows_);
}

}  // namespace orvane
