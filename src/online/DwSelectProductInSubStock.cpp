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
    // summary balance less what was issued from it since; the lots holding
    // nothing are left out before the names are joined.
    rows_ = dw_.getDataSet(
        QStringLiteral(
            "select sd.department_id,sd.icode,min(sd.lot_no) as lot_no,min(h.holds) as qty_balance,"
            " min(%1) as name,sd.ds_substockin_detail_id,min(i.ds_doc_no) as ds_doc_no,"
            " min(i.ds_substockin_date) as ds_substockin_date,min(d.in_price) as in_price,"
            " min(d.expire_date) as expire_date,\"N\" as first_expiry"
            " from ds_substock_summary_detail sd"
            " join (select b.ds_substockin_detail_id,b.held-ifnull(x.issued,0) as holds"
            "  from (select ds_substockin_detail_id,sum(ifnull(balance,0)) as held"
            "   from ds_substock_summary_detail where department_id=? and substock_summary_code=%2"
            "   group by ds_substockin_detail_id) b"
            "  left join (%3) x on x.ds_substockin_detail_id=b.ds_substockin_detail_id%4) h"
            " on h.ds_substockin_detail_id=sd.ds_substockin_detail_id"
            " left join ds_subproduct sp on sp.icode=sd.icode and sp.department_id=sd.department_id"
            " left join ds_substockin_detail d on d.ds_substockin_detail_id=sd.ds_substockin_detail_id"
            " left join ds_substockin i on i.ds_substockin_id=d.ds_substockin_id"
            " where sd.department_id=? and sd.substock_summary_code=%2"
            " and (%1 like ? or sd.icode like ?)"
            " group by sd.department_id,sd.icode,sd.ds_substockin_detail_id"
            " order by sd.icode,lot_no,sd.ds_substockin_detail_id")
            .arg(name, latest, issuedSinceLatestSummarySql(),
                 includeEmpty ? QString() : QStringLiteral(" where b.held-ifnull(x.issued,0)>0")),
        {departmentId, departmentId, departmentId, departmentId, departmentId, departmentId, departmentId,
         like, like});
    markFirstExpiring(rows_);
    return rows_;
}

std::vector<int> DwSelectProductInSubStock::firstExpiringRows() const
{
    return orvane::firstExpiringRows(rows_);
}

}  // namespace orvane
