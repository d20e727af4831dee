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
    RecordSet rows = dw_.getDataSet(
        QStringLiteral(
            "select sd.department_id,sd.icode,min(sd.lot_no) as lot_no,sum(ifnull(sd.balance,0)) as "
            "qty_balance,"
            " min(%1) as name,sd.ds_substockin_detail_id,min(i.ds_doc_no) as ds_doc_no,"
            " min(i.ds_substockin_date) as ds_substockin_date,min(d.in_price) as in_price,"
            " min(d.expire_date) as expire_date,\"N\" as first_expiry"
            " from ds_substock_summary_detail sd"
            " left join ds_subproduct sp on sp.icode=sd.icode and sp.department_id=sd.department_id"
            " left join ds_substockin_detail d on d.ds_substockin_detail_id=sd.ds_substockin_detail_id"
            " left join ds_substockin i on i.ds_substockin_id=d.ds_substockin_id"
            " where sd.department_id=? and sd.substock_summary_code="
            " (select max(substock_summary_code) from ds_substock_summary where department_id=?)"
            " and (%1 like ? or sd.icode like ?)"
            " group by sd.department_id,sd.icode,sd.ds_substockin_detail_id"
            " order by sd.icode,lot_no,sd.ds_substockin_detail_id")
            .arg(name),
        {departmentId, departmentId, like, like});

    // What each lot still holds: one read for all of them.
    std::vector<CardMovement> lots;
    const int lineField = rows.requireField(u"ds_substockin_detail_id");
    for (int r = 0; r < rows.rowCount(); ++r) {
        CardMovement m;
        m.store = departmentId;
        m.subReceiptLineId = rows.valueAt(r, lineField).toLongLong();
        lots.push_back(m);
    }
    const SummaryLotLimit limit;
    const QHash<QString, int> holds = lots.empty() ? QHash<QString, int>{} : limit.available(dw_, lots);
    const int balanceField = rows.requireField(u"qty_balance");
    for (int r = rows.rowCount() - 1; r >= 0; --r) {
        const int balance = holds.value(limit.lotOf(lots[std::size_t(r)]), 0);
        rows.moveTo(r);
        if (!includeEmpty && balance <= 0) {
            rows.remove();
            continue;
        }
        rows.edit();
        rows.setValue(balanceField, balance);
        rows.post();
    }
    rows_ = std::move(rows);
    markFirstExpiring(rows_);
    return rows_;
}

std::vector<int> DwSelectProductInSubStock::firstExpiringRows() const
{
    return orvane::firstExpiringRows(rows_);
}

}  // namespace orvane
