/*
 * Tests the settings of sub-stock items with two databases: the fixture's own, which holds the HIS
 * items and the local settings, and `dw`, which plays the server that linkToHis writes to.
 * ProductConfig copies item data from the HIS into ds_subproduct, and ProductConfigEditor changes
 * or adds a single row there. Results are read back with SQL, and the user's side through the list
 * in `ui.messages`, which keeps growing until a test clears it.
 */
#include "MainStoreFixture.h"
#include "stock/ProductConfig.h"

using namespace orvane;

namespace {

// The fixture's HIS has Paracetamol and Amoxicillin; Paracetamol already has
// a settings row of another department with its own minimum and maximum.
class ProductConfigTest : public test::MainStoreFixture {
protected:
    // Department, name, strength and status differ from the HIS row, so a refresh shows in them.
    // The minimum, maximum and pack name are values of the settings row that the refresh must
    // leave alone.
    ProductConfigTest()
    {
        db.database().runSql(
            "insert into ds_subproduct (icode,department_id,name,strength,units,istatus,item_min,item_max,"
            "pack_name) values ('1000001',3,'Para เก่า','325 mg','tab','N',100,500,'แผง');");
    }

    RecordSet settings(const QString& icode)
    {
        return source().getDataSet(QStringLiteral("select * from ds_subproduct where icode=?"), {icode});
    }

    // Both databases have a ds_subproduct table, so a test has to read from the right source:
    // source() for the local settings, dw.source() for the server's.
    test::LocalDatabase dw{true};
};

TEST_F(ProductConfigTest, updateFromHisRefreshesKnownItemsAndAddsOnlyTheMissingOnes)
{
    ProductConfig config(source(), &dw.source(), kDepartment, ui);
    config.updateFromHis(false);
    EXPECT_EQ(QStringList{ProductConfig::kDone}, ui.messages);
    EXPECT_EQ(2, config.items().rowCount());
    EXPECT_EQ(2, source().sqlInteger(QStringLiteral("select count(*) from ds_subproduct")));

    const RecordSet para = settings(kPara);
    // The row of department 3 was taken over by department 12. No second row was made for the
    // item, hence the count of 2 above: this one and the new Amoxicillin.
    EXPECT_EQ(kDepartment, para.value(u"department_id").toLongLong());
    EXPECT_EQ(QStringLiteral("Paracetamol"), para.value(u"name").toString());
    EXPECT_EQ(QStringLiteral("500 mg"), para.value(u"strength").toString());
    EXPECT_EQ(QStringLiteral("Y"), para.value(u"istatus").toString());
    EXPECT_EQ(100, para.value(u"item_min").toInt());
    EXPECT_EQ(500, para.value(u"item_max").toInt());
    EXPECT_EQ(QStringLiteral("แผง"), para.value(u"pack_name").toString());
    EXPECT_DOUBLE_EQ(1.2, settings(kAmox).value(u"cost").toDouble());

    // A second run, replacing, still adds nothing.
    config.updateFromHis(true);
    // Running again must find both items by their code, whichever way the flag is set.
    EXPECT_EQ(2, source().sqlInteger(QStringLiteral("select count(*) from ds_subproduct")));
}

TEST_F(ProductConfigTest, aSettingIsEditedAndANewRowWithAUsedCodeOrNameIsRefused)
{
    ProductConfigEditor editor(source(), ui);
    editor.open(kPara);
    ASSERT_FALSE(editor.isNew());
    editor.set(u"item_max", 800);
    editor.set(u"item_min", 50);
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(800, settings(kPara).value(u"item_max").toInt());
    EXPECT_EQ(50, settings(kPara).value(u"item_min").toInt());

    struct Case {
        const char* icode;
        const char* name;
        QString message;
    };
    // The first case has a used code with a new name, the second a new code with a used name
    // between blanks. The refusal tells which row is in the way: a used code is answered with that
    // row's name, a used name with its code.
    for (const Case& c : {Case{"1000001", "ยาใหม่", QStringLiteral("รหัสซ้ำ1000001 : Para เก่า")},
                          Case{"1000009", " Para เก่า ", QStringLiteral("ชื่อซ้ำ Para เก่า : 1000001")}}) {
        // The list is compared as a whole below, so messages of the case before would break the
        // comparison.
        ui.messages.clear();
        ProductConfigEditor added(source(), ui);
        added.open(QString());
        ASSERT_TRUE(added.isNew());
        added.set(u"icode", QString::fromUtf8(c.icode));
        added.set(u"name", QString::fromUtf8(c.name));
        EXPECT_FALSE(added.save());
        EXPECT_EQ(QStringList{c.message}, ui.messages);
    }
    // Still the seeded row alone: the edit changed it in place and the two refused rows were not
    // written.
    EXPECT_EQ(1, source().sqlInteger(QStringLiteral("select count(*) from ds_subproduct")));

    ProductConfigEditor added(source(), ui);
    added.open(QString());
    added.set(u"icode", kAmox);
    added.set(u"name", QStringLiteral("Amoxicillin"));
    ASSERT_TRUE(added.save());
    // Listing needs neither a server nor a department. The search ignores the blanks around the
    // text and its letter case, so " amox " finds Amoxicillin.
    ProductConfig config(source(), nullptr, 0, ui);
    EXPECT_EQ(1, config.loadItems(QStringLiteral(" amox ")).rowCount());
}

TEST_F(ProductConfigTest, theHisLinkWritesTheItemsIntoTheDepartmentOnTheServer)
{
    // The department is set here, so the missing server source alone is enough for the refusal.
    ProductConfig offline(source(), nullptr, kDepartment, ui);
    EXPECT_FALSE(offline.linkToHis());
    EXPECT_EQ(QStringList{ProductConfig::kChooseDepartment}, ui.messages);

    // The same item exists in two departments on the server. Only the row of department 12 may
    // change, and the different names and maximums show which one was touched.
    dw.database().runSql(
        "insert into ds_subproduct (icode,department_id,name,item_max,from_his) values "
        "('1000001',12,'เดิม',40,'OLD'),('1000001',13,'อื่น',7,'OLD');");
    ui.messages.clear();
    ProductConfig config(source(), &dw.source(), kDepartment, ui);
    ASSERT_TRUE(config.linkToHis());
    EXPECT_EQ(QStringList{ProductConfig::kLinked}, ui.messages);
    const RecordSet rows = dw.source().getDataSet(
        QStringLiteral("select icode,name,item_max,from_his,cost from ds_subproduct where department_id=12"
                       " order by icode"));
    // Item 1000001 was updated in its row, with the new name but its own maximum of 40, and
    // 1000002 was added with the cost from the HIS.
    ASSERT_EQ(2, rows.rowCount());
    EXPECT_EQ(QStringLiteral("Paracetamol"), rows.valueAt(0, 1).toString());
    EXPECT_EQ(40, rows.valueAt(0, 2).toInt());
    EXPECT_EQ(QStringLiteral("HOSxP_PCU"), rows.valueAt(1, 3).toString());
    EXPECT_DOUBLE_EQ(1.2, rows.valueAt(1, 4).toDouble());
    EXPECT_EQ(QStringLiteral("อื่น"),
              dw.source().sqlString(QStringLiteral("select name from ds_subproduct where department_id=13")));
}

}  // namespace
