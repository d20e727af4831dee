#include "online/RequisitionAcceptance.h"

#include "core/util/ThaiCalendar.h"
#include "stock/StockCardMaintenance.h"
#include "stock/StockCardPosting.h"

#include <QHash>

#include <algorithm>
#include <stdexcept>

namespace orvane {

std::vector<RequisitionAcceptance::Lot> RequisitionAcceptance::lotsFirstExpiry(qint64 warehouseId,
                                                                               const QString& icode)
{
    const RecordSet balances =
        StockCardMaintenance(source_, CardBook::mainStock()).lotBalances(warehouseId, icode);
    const int idField = balances.requireField(u"ds_stockin_detail_id");
    const int lotField = balances.requireField(u"lot_no");
    const int balanceField = balances.requireField(u"qty_balance");
    QHash<qint64, int> available;
    QHash<qint64, QString> lotNo;
    for (int r = 0; r < balances.rowCount(); ++r) {
        const int qty = balances.valueAt(r, balanceField).toInt();
        if (qty > 0 && !balances.isNullAt(r, idField)) {
            const qint64 id = balances.valueAt(r, idField).toLongLong();
            available.insert(id, qty);
            lotNo.insert(id, balances.valueAt(r, lotField).toString());
        }
    }
    std::vector<Lot> lots;
    if (available.isEmpty())
        return lots;
    // The store's receipt lines of the item, soonest expiry first (lots
    // without an expiry date last).
    const RecordSet receipts = source_.getDataSet(
        QStringLiteral("select d.ds_stockin_detail_id,d.in_price from ds_stockin_detail d"
                       " join ds_stockin s on s.ds_stockin_id=d.ds_stockin_id"
                       " where d.icode=? and s.warehouse_id=?"
                       " order by d.expire_date is null,d.expire_date,d.ds_stockin_detail_id"),
        {icode, warehouseId});
    for (int r = 0; r < receipts.rowCount(); ++r) {
        const qint64 id = receipts.valueAt(r, 0).toLongLong();
        if (available.contains(id))
            lots.push_back({id, lotNo.value(id), available.value(id), receipts.valueAt(r, 1).toDouble()});
    }
    return lots;
}

RequisitionAcceptance::Result RequisitionAcceptance::accept(qint64 requisitionId, const QString& staff,
                                                            bool issue, const QDateTime& when)
{
    RecordSet requisition = source_.getDataSet(
        QStringLiteral("select * from ds_subrequisition where ds_subrequisition_id=?"), {requisitionId});
    if (requisition.isEmpty())
        throw std::runtime_error("requisition " + std::to_string(requisitionId) + " does not exist");
    requisition.first();
    const qint64 warehouseId = requisition.asInteger(requisition.requireField(u"warehouse_id"));
    const qint64 departmentId = requisition.asInteger(requisition.requireField(u"department_id"));
    requisition.edit();
    requisition.setValue(u"accept_yn", QStringLiteral("Y"));
    requisition.setValue(u"accept_date", when.date());
    requisition.setValue(u"accept_staff", staff);
    requisition.post();
    const DeltaTarget acceptance{requisition.changeLog(), QStringLiteral("select * from ds_subrequisition")};

    Result result;
    if (!issue) {
        Transaction tx(source_);
        source_.updateDeltas({acceptance});
        tx.commit();
        return result;
    }
    if (warehouseId <= 0)
        throw std::runtime_error("requisition " + std::to_string(requisitionId) + " names no store");
    if (source_.sqlInteger(QStringLiteral("select count(*) from ds_stockout where ds_subrequisition_id=?"),
                           {requisitionId}) > 0)
        throw std::runtime_error("requisition " + std::to_string(requisitionId) + " has already been issued");

    const RecordSet asked = source_.getDataSet(
        QStringLiteral(
            "select icode,sum(ifnull(qty_in,0)) as qty from ds_subrequisition_detail"
            " where ds_subrequisition_id=? group by icode order by min(ds_subrequisition_detail_id)"),
        {requisitionId});
    struct Take {
        QString icode;
        Lot lot;
        int qty = 0;
    };
    std::vector<Take> takes;
    for (int r = 0; r < asked.rowCount(); ++r) {
        const QString icode = asked.valueAt(r, 0).toString();
        const int want = asked.valueAt(r, 1).toInt();
        int left = want;
        for (const Lot& lot : lotsFirstExpiry(warehouseId, icode)) {
            if (left <= 0)
                break;
            const int qty = std::min(left, lot.available);
            takes.push_back({icode, lot, qty});
            left -= qty;
        }
        if (left > 0)
            result.shortages
                << QStringLiteral("%1: asked %2, issued %3").arg(icode).arg(want).arg(want - left);
    }

    const int year = buddhistYear(when.date().year());
    result.stockoutId = source_.serialNumber(QStringLiteral("ds_stockout_id"));
    result.docNo = documentNumber(
        year, int(source_.serialNumber(documentCounterName(QStringLiteral("ds_stockout_doc_"), year))));
    RecordSet header =
        source_.getDataSet(QStringLiteral("select * from ds_stockout where ds_stockout_id=?"), {0});
    header.append();
    header.setValue(u"ds_stockout_id", result.stockoutId);
    header.setValue(u"ds_doc_no", result.docNo);
    header.setValue(u"ds_stockout_date", when);
    header.setValue(u"warehouse_id", warehouseId);
    header.setValue(u"stock_department_id", departmentId);
    header.setValue(u"input_date", when);
    header.setValue(u"staff", staff);
    header.setValue(u"ds_subrequisition_id", requisitionId);
    header.post();

    RecordSet lines =
        source_.getDataSet(QStringLiteral("select * from ds_stockout_detail where ds_stockout_id=?"), {0});
    const std::vector<qint64> lineIds =
        takes.empty() ? std::vector<qint64>{}
                      : source_.serialNumbers(QStringLiteral("ds_stockout_detail_id"), int(takes.size()));
    StockCardPosting posting(source_, CardBook::mainStock());
    for (std::size_t i = 0; i < takes.size(); ++i) {
        const Take& t = takes[i];
        lines.append();
        lines.setValue(u"ds_stockout_detail_id", lineIds[i]);
        lines.setValue(u"ds_stockout_id", result.stockoutId);
        lines.setValue(u"icode", t.icode);
        lines.setValue(u"ds_stockin_detail_id", t.lot.id);
        lines.setValue(u"lot_no", t.lot.lotNo);
        lines.setValue(u"qty_out", t.qty);
        lines.setValue(u"qty_free", 0);
        lines.setValue(u"price", t.lot.unitCost);
        lines.setValue(u"has_stock", QStringLiteral("Y"));
        lines.post();

        CardMovement m;
        m.kind = CardMovement::Kind::Issue;
        m.icode = t.icode;
        m.store = warehouseId;
        m.lotId = t.lot.id;
        m.lotNo = t.lot.lotNo;
        m.documentLineId = lineIds[i];
        m.qty = t.qty;
        m.when = when;
        posting.add(m);
    }
    result.lines = int(takes.size());
    std::vector<DeltaTarget> deltas{acceptance,
                                    {header.changeLog(), QStringLiteral("select * from ds_stockout")}};
    if (lines.changeCount() > 0)
        deltas.push_back({lines.changeLog(), QStringLiteral("select * from ds_stockout_detail")});
    if (takes.empty()) {
        Transaction tx(source_);
        source_.updateDeltas(deltas);
        tx.commit();
    } else {
        posting.save(deltas);
    }
    return result;
}

}  // namespace orvane
