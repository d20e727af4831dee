/*
 * Receives three lots in two stores and checks what ProductList shows of them: the filtered items,
 * then the card, lots and purchase facts of the selected item. CostUpdate then carries the
 * purchase prices over to the HIS tables. The order of the receipts matters, since the newest one
 * sets the price.
 */
#include "MainStoreFixture.h"
#include "stock/CostUpdate.h"
#include "stock/ProductList.h"

using namespace orvane;

namespace {

class ProductListTest : public test::MainStoreFixture {};

TEST_F(ProductListTest, theStoreListsItsItemsWithBalancesCardLotsAndLatestPurchase)
{
    receive(kStore, {{kPara, 100, 10, "A1", QDate(2027, 1, 31), 55}});
    receive(kStore, {{kPara, 50, 0, "B2", QDate(2027, 6, 30), 30}});
    receive(kOtherStore, {{kAmox, 20, 0, "X9", QDate(2027, 6, 30), 24}});
    // The fixture fills s_drugitems but not drugitems, whose unitcost is read back at the end.
    db.database().runSql(
        "insert into drugitems (icode,name,unitcost) values ('1000001','Paracetamol',0.5),"
        "('1000002','Amoxicillin',1.2)");

    ProductList list(source());
    ProductList::Filter filter{kStore, QStringLiteral("para"), false, std::nullopt};
    RecordSet& items = list.show(filter);
    ASSERT_EQ(1, items.rowCount());
    // 100 + 10 free + 50 = 160, from this store alone.
    EXPECT_EQ(160, items.value(u"balance").toInt());
    EXPECT_EQ(QStringLiteral("องค์การเภสัชกรรม"), items.value(u"supplier_name").toString());
    filter.supplier = QStringLiteral("บริษัท");
    EXPECT_EQ(0, list.show(filter).rowCount());

    list.selectItem(kPara, kStore);
    EXPECT_EQ(2, list.card().rowCount());
    ASSERT_EQ(2, list.lots().rowCount());
    EXPECT_EQ(110,
              list.lots().valueAt(0, list.lots().fieldIndex(u"qty_balance")).toInt());  // free goods count
    const ProductList::Facts facts = list.facts(kPara, kNow);
    // 30 / 50 = 0.6, from the second receipt. The first would give 55 / 100 = 0.55.
    EXPECT_DOUBLE_EQ(0.6, facts.lastPrice.toDouble());
    EXPECT_EQ(50, facts.lastBuy.toInt());
    EXPECT_EQ(0, facts.dayDifference);  // every movement on one day: long date falls back to now

    // The HIS costs follow the newest purchase of each item.
    CostUpdate costs(source());
    costs.load();
    // The item bought last is updated first, and Amoxicillin was received last.
    EXPECT_EQ((QStringList{" Update 1000002", " Update 1000001"}), costs.update());
    EXPECT_DOUBLE_EQ(0.6,
                     source().sqlData("select unitcost from drugitems where icode='1000001'").toDouble());
    EXPECT_DOUBLE_EQ(1.2, source().sqlData("select cost from s_drugitems where icode='1000002'").toDouble());
}

}  // namespace
