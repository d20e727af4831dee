/*
 * Builds the movements and table changes of a receipt or an issue in memory, ready to be posted.
 * Each builder makes one movement and one detail row per line in the same loop, so keys, items,
 * lots and quantities agree on both sides. The source is used only to read the empty shape of each
 * table, through getDataSet; nothing is written here. An issue names its lots by the line keys of
 * earlier receipts.
 */
#include "LedgerDocuments.h"

namespace orvane::test {

namespace {

const QDateTime kWhen(QDate(2024, 3, 5), QTime(9, 30));

// The condition 1=0 fetches the columns but no rows, so the change log holds just the rows
// appended here. Values in each row must follow the order of `columns`.
DeltaTarget inserted(DataSource& source, const QString& table, const QString& columns,
                     const std::vector<std::vector<QVariant>>& rows)
{
    RecordSet set = source.getDataSet(QStringLiteral("select %1 from %2 where 1=0").arg(columns, table));
    for (const auto& row : rows)
        set.appendRow(row);
    return {set.changeLog(), QStringLiteral("select * from ") + table};
}

}  // namespace

QString ledgerItem(int index)
{
    return QString::number(9000001 + index);
}

LedgerDocument ledgerReceipt(DataSource& source, qint64 id, int lines, int items)
{
    LedgerDocument doc;
    std::vector<std::vector<QVariant>> rows;
    for (int k = 1; k <= lines; ++k) {
        CardMovement m;
        m.kind = CardMovement::Kind::Receipt;
        m.store = 1;
        m.icode = ledgerItem((k - 1) % items);
        m.documentLineId = id * 1000 + k;
        m.lotId = m.documentLineId;
        m.lotNo = QStringLiteral("L%1").arg(m.documentLineId);
        m.qty = 100;
        m.when = kWhen;
        m.staff = QStringLiteral("worker");
        doc.movements.push_back(m);
        rows.push_back({m.documentLineId, id, m.icode, m.qty, 0, m.lotNo});
    }
    doc.deltas.push_back(inserted(source, QStringLiteral("ds_stockin"),
                                  QStringLiteral("ds_stockin_id, warehouse_id, ds_doc_no, staff"),
                                  {{id, 1, QStringLiteral("R%1").arg(id), QStringLiteral("worker")}}));
    doc.deltas.push_back(inserted(
        source, QStringLiteral("ds_stockin_detail"),
        QStringLiteral("ds_stockin_detail_id, ds_stockin_id, icode, qty_in, qty_free, lot_no"), rows));
    return doc;
}

LedgerDocument ledgerIssue(DataSource& source, qint64 id, const std::vector<std::pair<qint64, QString>>& lots)
{
    LedgerDocument doc;
    std::vector<std::vector<QVariant>> rows;
    int k = 0;
    for (const auto& [lot, icode] : lots) {
        CardMovement m;
        m.kind = CardMovement::Kind::Issue;
        m.store = 1;
        m.icode = icode;
        m.lotId = lot;
        m.lotNo = QStringLiteral("L%1").arg(lot);
        // The increment comes first, so lines count from 1. A lot listed twice gives two lines
        // with separate keys.
        m.documentLineId = id * 1000 + ++k;
        m.qty = 1;
        m.when = kWhen;
        m.staff = QStringLiteral("worker");
        doc.movements.push_back(m);
        rows.push_back({m.documentLineId, id, icode, lot, m.lotNo, 1});
    }
    doc.deltas.push_back(inserted(source, QStringLiteral("ds_stockout"),
                                  QStringLiteral("ds_stockout_id, warehouse_id, ds_doc_no, staff"),
                                  {{id, 1, QStringLiteral("I%1").arg(id), QStringLiteral("worker")}}));
    doc.deltas.push_back(inserted(
        source, QStringLiteral("ds_stockout_detail"),
        QStringLiteral("ds_stockout_detail_id, ds_stockout_id, icode, ds_stockin_detail_id, lot_no, qty_out"),
        rows));
    return doc;
}

}  // namespace orvane::test
