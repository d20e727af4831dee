/*
 * Gives a new receipt and its lines their keys, turns each line into a receipt movement on the
 * unit's card, and saves documents and movements through one StockCardPosting. The receipt's key
 * is drawn first because each line carries it. `prepare` runs once the movements are added and
 * before the save.
 */
#include "online/OnlineReceiptPosting.h"

#include "stock/StockCardPosting.h"

namespace orvane {

qint64 saveNewOnlineReceipt(DataSource& dw, RecordSet& header, RecordSet& lines, const QString& staff,
                            const std::function<void(StockCardPosting&)>& prepare)
{
    header.first();
    const qint64 receiptId = dw.serialNumber(QStringLiteral("ds_substockin_id"));
    header.edit();
    header.setValue(u"ds_substockin_id", receiptId);
    header.post();
    const qint64 department = header.asInteger(header.requireField(u"department_id"));
    const QDateTime when = header.value(u"ds_substockin_date").toDateTime();

    StockCardPosting posting(dw, CardBook::onlineSubStock());
    // One draw covers all lines and is used by position: line r takes lineIds[r]. Without lines no
    // key is drawn.
    const std::vector<qint64> lineIds =
        lines.isEmpty() ? std::vector<qint64>{}
                        : dw.serialNumbers(QStringLiteral("ds_substockin_detail_id"), lines.rowCount());
    for (int r = 0; r < lines.rowCount(); ++r) {
        lines.moveTo(r);
        lines.edit();
        lines.setValue(u"ds_substockin_id", receiptId);
        lines.setValue(u"ds_substockin_detail_id", lineIds[std::size_t(r)]);
        lines.post();

        CardMovement m;
        m.kind = CardMovement::Kind::Receipt;
        m.icode = lines.value(u"icode").toString();
        m.store = department;
        m.lotId = lines.value(u"ds_stockin_detail_id").toLongLong();
        m.lotNo = lines.value(u"lot_no").toString();
        // Both ids are the new line's own key, while lotId is the main-store receipt line it came
        // from.
        m.documentLineId = lineIds[std::size_t(r)];
        m.subReceiptLineId = lineIds[std::size_t(r)];
        m.qty = lines.value(u"qty_in").toInt();
        m.freeQty = lines.value(u"qty_free").toInt();  // empty counts 0
        m.when = when;
        m.staff = staff;
        posting.add(m);
    }
    if (prepare)
        prepare(posting);
    std::vector<DeltaTarget> deltas{{header.changeLog(), QStringLiteral("select * from ds_substockin")}};
    // The header is sent in every case; the detail table is left out when no line changed.
    if (lines.changeCount() > 0)
        deltas.push_back({lines.changeLog(), QStringLiteral("select * from ds_substockin_detail")});
    posting.save(deltas);
    return receiptId;
}

}  // namespace orvane
