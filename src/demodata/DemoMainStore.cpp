/*
 * Writes one delivery of up to three short-dated lots, received six months ago, into the main
 * store, then a count that lowers one of them. The receipt, its lines and its card movements share
 * the ids drawn at the start, which ties the documents to the stock card. The count reads its
 * starting balance back from ds_stockcard, so it has to follow the saved receipt. The lots are
 * built on the first three products by icode, which must already be there.
 */
#include "demodata/DemoMainStore.h"

#include "demodata/BulkInsert.h"
#include "demodata/DemoCatalog.h"
#include "stock/StockCardPosting.h"

namespace orvane::demo {

namespace {

struct ShortLot {
    // Counted from today, not from the delivery: -15 means expired fifteen days ago, although the
    // lot arrived six months back.
    int daysToExpiry;
    int boxes;
    int freeBoxes;
};

// An expired lot, one expiring within two months and one within five.
const ShortLot kShortLots[] = {{-15, 2, 0}, {45, 3, 1}, {130, 4, 0}};

}  // namespace

void fillMainStore(DataSource& hospital, const QDate& today, const QString& password)
{
    hospital.getDataSet(
        "insert ignore into opduser (loginname, name, passweb, accessright) values "
        "(\"admin\", ?, md5(?), \"[ADMIN]\"), "
        "(\"store\", ?, md5(?), \"[DS_STOCKIN][DS_STOCK_OUT][DS_STOCK_ADJUST][DS_MAIN_STOCK]\")",
        {"ภก.วิชัย คลังดี", password, "นางสาวมาลี จัดเก็บ", password});

    const RecordSet items = hospital.getDataSet(
        "select p.icode, p.main_unit_name, p.item_per_main_unit, s.cost from ds_product p"
        " join s_drugitems s on s.icode=p.icode order by p.icode limit 3");
    const QDateTime received(today.addMonths(-6), QTime(9, 30));
    const qint64 receiptId = hospital.serialNumber("ds_stockin_id");
    const auto lineIds = hospital.serialNumbers("ds_stockin_detail_id", items.rowCount());
    hospital.getDataSet(
        "insert into ds_stockin (ds_stockin_id, ds_stockin_date, warehouse_id, ds_doc_no, ds_vender_id, vat,"
        " in_type, input_date, staff) values (?, ?, ?, ?, 2, 7, \"NORMAL\", ?, \"store\")",
        {receiptId, received, catalog::kMainStore, QStringLiteral("SP-%1-077").arg(received.toString("yyMM")),
         received});
    StockCardPosting posting(hospital, CardBook::mainStock());
    {
        BulkInsert lines(hospital, "ds_stockin_detail",
                         {"ds_stockin_detail_id", "ds_stockin_id", "icode", "main_qty_in", "main_unit_name",
                          "item_per_main", "qty_in", "qty_free", "sum_price", "vat_price", "in_price",
                          "expire_date", "lot_no"});
        // Stops at the shorter of the two lists, so two products give only the first two lots.
        for (int r = 0; r < items.rowCount() && r < int(std::size(kShortLots)); ++r) {
            const ShortLot& lot = kShortLots[r];
            // A pack size of zero or NULL counts as 1, which keeps the divisor of in_price above
            // zero.
            const int perBox = std::max(1, int(items.valueAt(r, 2).toInt()));
            const int qty = lot.boxes * perBox;
            const int freeQty = lot.freeBoxes * perBox;
            const double sum = qty * items.valueAt(r, 3).toDouble();
            // VAT is reckoned on the paid goods, while in_price spreads the total over the free
            // ones too: 3 boxes plus 1 free, of 100 pieces at 1.00, give sum 300, VAT 21 and 321 /
            // 400 = 0.8025 a piece.
            const double vat = sum * 7 / 100;
            const QString lotNo = QStringLiteral("SP%1%2").arg(received.toString("yyMM")).arg(r + 1);
            lines.add({lineIds[std::size_t(r)], receiptId, items.valueAt(r, 0), lot.boxes,
                       items.valueAt(r, 1), perBox, qty, freeQty, sum, vat, (sum + vat) / (qty + freeQty),
                       today.addDays(lot.daysToExpiry), lotNo});
            CardMovement m;
            m.kind = CardMovement::Kind::Receipt;
            m.store = catalog::kMainStore;
            m.icode = items.valueAt(r, 0).toString();
            // In the main store the receipt line is itself the lot, so one id serves as both.
            m.lotId = m.documentLineId = lineIds[std::size_t(r)];
            m.lotNo = lotNo;
            m.qty = qty;
            m.freeQty = freeQty;
            m.when = received;
            m.staff = QStringLiteral("store");
            posting.add(m);
        }
        lines.flush();
    }
    posting.save();

    // Last week's count found the near lot five short.
    if (items.rowCount() > 1) {
        const qint64 lot = lineIds[1];
        const int onHand =
            int(hospital.sqlInteger("select balance_bylot from ds_stockcard where ds_stockin_detail_id=? "
                                    "order by ds_stockcard_id desc limit 1",
                                    {lot}));
        StockCardPosting count(hospital, CardBook::mainStock());
        // Takes the quantity counted, not the difference: 400 on hand is passed as 395, and 3 as 0
        // rather than below zero.
        count.addAdjustment(catalog::kMainStore, lot, std::max(0, onHand - 5),
                            QDateTime(today.addDays(-7), QTime(16, 0)), QStringLiteral("store"));
        count.save();
    }
}

}  // namespace orvane::demo
