#include "MainStoreFixture.h"
#include "stock/LotKey.h"
#include "stock/SelectProductInStock.h"

using namespace orvane;

namespace {

class SelectProductInStockTest : public test::MainStoreFixture {
protected:
    // Issues `qty` of the lot group of `lotNo` from the store to the sub-stock.
    void issue(const QString& lotNo, int qty)
    {
        StockOutEditor editor(source(), session, ui);
        editor.open(0, kNow);
        editor.chooseStore(QStringLiteral("คลังยาใหญ่"));
        editor.chooseDepartment(QStringLiteral("ห้องจ่ายยาผู้ป่วยนอก"));
        SelectProductInStock picker(source());
        RecordSet& rows = picker.search(kStore, {}, false, false);
        ASSERT_TRUE(rows.locate(u"lot_no", lotNo)) << lotNo.toStdString();
        editor.takeLot(rows);
        editor.entry().qty = qty;
        ASSERT_TRUE(editor.putEntry());
        ASSERT_TRUE(editor.save()) << ui.messages.join(u'|').toStdString();
    }
};

// Every figure of every group: sums of this store's card only, one group per
// lot key however the card lines write the number, the item's balance from
// its newest card line here, the price of its newest receipt line anywhere.
TEST_F(SelectProductInStockTest, eachLotGroupSumsThisStoresCardByLotKey)
{
    receive(kStore, {{kPara, 10, 0, "A1", QDate(2027, 1, 31), 5},
                     {kPara, 30, 0, "B2", QDate(2027, 9, 30), 30},
                     {kAmox, 20, 0, "C3", QDate(2027, 3, 31), 24}});
    receive(kStore, {{kPara, 5, 2, "A1", QDate(2027, 1, 31), 3}});
    receive(kOtherStore, {{kPara, 7, 0, "A1", QDate(2027, 1, 31), 14}});
    issue(QStringLiteral("A1"), 4);
    issue(QStringLiteral("C3"), 20);
    // An older client wrote the second receipt's card line with blanks and in
    // lower case: still the lot A1.
    source().getDataSet(
        "update ds_stockcard set lot_no=' a1 ' where warehouse_id=? and ds_stockin_detail_id="
        "(select max(ds_stockin_detail_id) from ds_stockin_detail where lot_no='A1' and qty_in=5)",
        {kStore});

    SelectProductInStock picker(source());
    const RecordSet& rows = picker.search(kStore, {}, true, false);
    const QStringList fields{"icode",   "lot_no",      "qty_in",
                             "qty_out", "qty_balance", "ds_stockin_detail_id",
                             "balance", "last_price",  "first_expiry"};
    const std::vector<std::vector<QVariant>> expected{
        {kAmox, "c3", 20, 20, 0, lotId("C3"), 0, 1.2, "N"},
        {kPara, "b2", 30, 0, 30, lotId("B2"), 43, 2.0, "N"},
        {kPara, "a1", 17, 4, 13, lotId("A1"), 43, 2.0, "Y"},
    };
    ASSERT_EQ(int(expected.size()), rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        for (int f = 0; f < fields.size(); ++f) {
            QVariant value = rows.valueAt(r, rows.requireField(fields[f]));
            if (fields[f] == u"lot_no")
                value = lotKey(value.toString());
            EXPECT_EQ(expected[r][f].toString(), value.toString())
                << "row " << r << " " << fields[f].toStdString();
        }
    }

    // Without the empty group, and with a search.
    EXPECT_EQ(2, picker.search(kStore, {}, false, false).rowCount());
    EXPECT_EQ(0, picker.search(kStore, QStringLiteral("amox"), false, false).rowCount());
    EXPECT_EQ(1, picker.search(kStore, QStringLiteral("amox"), true, false).rowCount());
}

}  // namespace
