/*
 * These tests drive the sub-stock configuration screen, its item editor and its search pickers
 * against two local databases, then read the tables back to see what was stored. The fixture seeds
 * dw with the store's catalogue and three departments, while local starts without test rows and is
 * filled by the tests that need it. Screen objects are built on the fixture's sources, session and
 * scripted ui, so messages can be checked without a display. Edits are made in RecordSets held in
 * memory and reach the tables through a save or an update call, and several tests check both sides
 * of that step.
 */
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "core/db/DatabaseError.h"
#include "online/DwProductMainSelect.h"
#include "online/DwProductSubStockConfig.h"
#include "online/DwSubProductConfigEditor.h"
#include "online/ProductSelect.h"
#include "stock/ProductSubSelect.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// The seed rows below write this id as a literal 12, as do the SQL checks, so changing it here
// means changing them too.
constexpr qint64 kUnit = 12;
using CodeList = DwProductSubStockConfig::CodeList;

class DwProductSubStockConfigTest : public ::testing::Test {
protected:
    DwProductSubStockConfigTest()
    {
        session.dwDepartmentId = kUnit;
        // The rows are chosen to tell cases apart. Item 1000001 is held by departments 12 and 13
        // with an old name and strength, 1000002 is in the catalogue alone, and 1000003 has pcu
        // 'N' and must not be brought in. Group code 01 exists in both departments under different
        // names, while 02 exists in 13 alone.
        dw.database().runSql(
            "insert into stock_warehouse values (1,'คลังยา รพ.'),(2,'คลังเวชภัณฑ์');"
            "insert into stock_department (department_id,department_name,status_active,oldcode) values "
            "(12,'รพ.สต.บ้านนา','Y','07788'),(13,'รพ.สต.ดอนแก้ว','Y','07789'),(14,'ห้องยา','Y','');"
            "insert into ds_pcu_budget values ('B1','งบ UC');"
            "insert into ds_mainproduct (icode,warehouse_id,name,strength,units,dosageform,istatus,cost,"
            "pcu_budget_code,from_his,pcu) values "
            "('1000001',1,'Paracetamol ใหม่','500 mg','tab','TAB','Y',0.5,'B1','HOSxP','Y'),"
            "('1000002',1,'Amoxicillin','250 mg','cap','CAP','Y',1.2,'B1','HOSxP','Y'),"
            "('1000003',1,'Ibuprofen','400 mg','tab','TAB','Y',0.8,'B1','HOSxP','N');"
            "insert into ds_subproduct (icode,department_id,name,strength,units,istatus,item_min,item_max,"
            "pack_name,packqty,qty_per_pack,pack_ratio,from_his) values "
            "('1000001',12,'Paracetamol','325 mg','tab','Y',100,500,'แผง',2,10,5,'OLD'),"
            "('1000001',13,'Paracetamol','325 mg','tab','Y',1,2,NULL,NULL,NULL,NULL,'OLD');"
            "insert into ds_subdrugtype values ('01',13,'ยาเม็ด'),('02',13,'ยาน้ำ'),('01',12,'เดิม');");
    }

    // Reads the stored row afresh from the table, so it shows what was written and not what a
    // screen object holds. An unknown code gives an empty set, which callers test with isEmpty()
    // or rowCount() before trusting any value.
    RecordSet subItem(const char* icode)
    {
        RecordSet r = dw.source().getDataSet("select * from ds_subproduct where department_id=12 and icode=?",
                                             {QString::fromLatin1(icode)});
        r.first();
        return r;
    }

    test::LocalDatabase dw{true};
    test::LocalDatabase local{true};
    SessionState session;
    test::ScriptedUi ui;
};

// The session's department decides what opens: 12 is offered as the department and 13 as a source
// to copy groups from. Department 14, seeded with a blank oldcode, is expected in neither list.
TEST_F(DwProductSubStockConfigTest, openingChoosesTheUnitsDepartmentAndListsItsItems)
{
    DwProductSubStockConfig config(dw.source(), session, ui);
    config.open();
    EXPECT_EQ(QStringList{QStringLiteral("รพ.สต.บ้านนา")}, config.departmentNames());
    EXPECT_EQ(QStringList{QStringLiteral("รพ.สต.ดอนแก้ว")}, config.groupSourceNames());
    ASSERT_EQ(1, config.items().rowCount());
    EXPECT_EQ(QStringLiteral("Paracetamol , 325 mg tab [1000001]"),
              config.items().value(u"display_name").toString());
    EXPECT_EQ(1, config.codeList(CodeList::Groups).rowCount());
    // Amoxicillin is in the catalogue but not yet among department 12's items, so the search must
    // find nothing.
    EXPECT_EQ(0, config.loadItems(QStringLiteral("Amox")).rowCount());
    EXPECT_TRUE(config.canAdd());
}

TEST_F(DwProductSubStockConfigTest, refreshWithTheBoxClearKeepsLevelsAndPackFields)
{
    DwProductSubStockConfig config(dw.source(), session, ui);
    config.open();
    // The result 2 fits one refreshed item, 1000001, and one added item, 1000002.
    EXPECT_EQ(2, config.updateActiveProducts(false));
    EXPECT_EQ(QStringList{DwProductSubStockConfig::kDone}, ui.messages);

    // With the box clear, name, budget code and from_his come from the catalogue. Strength stays
    // at the department's own 325 mg although the catalogue says 500 mg, and the levels and pack
    // fields stay as seeded.
    const RecordSet kept = subItem("1000001");
    EXPECT_EQ(QStringLiteral("Paracetamol ใหม่"), kept.value(u"name").toString());
    EXPECT_EQ(QStringLiteral("B1"), kept.value(u"pcu_budget_code").toString());
    EXPECT_EQ(QStringLiteral("HOSxP"), kept.value(u"from_his").toString());
    EXPECT_EQ(QStringLiteral("325 mg"), kept.value(u"strength").toString());
    EXPECT_EQ(100, kept.value(u"item_min").toInt());
    EXPECT_EQ(500, kept.value(u"item_max").toInt());
    EXPECT_EQ(QStringLiteral("แผง"), kept.value(u"pack_name").toString());
    EXPECT_EQ(2, kept.value(u"packqty").toInt());
    EXPECT_EQ(10, kept.value(u"qty_per_pack").toInt());
    EXPECT_EQ(5, kept.value(u"pack_ratio").toInt());

    // An added item follows the same rule as a refreshed one: its strength is left NULL instead of
    // being taken from the catalogue's 250 mg.
    const RecordSet added = subItem("1000002");
    EXPECT_EQ(QStringLiteral("Amoxicillin"), added.value(u"name").toString());
    EXPECT_TRUE(added.isNull(added.fieldIndex(u"strength")));
    EXPECT_TRUE(subItem("1000003").isEmpty());
    // Other departments are untouched.
    EXPECT_EQ(QStringLiteral("Paracetamol"),
              dw.source().sqlString("select name from ds_subproduct where department_id=13"));
    // The screen's own list must be reloaded by the update, since the test does not open it again.
    EXPECT_EQ(2, config.items().rowCount());
}

TEST_F(DwProductSubStockConfigTest, refreshWithTheBoxCheckedCopiesEverySharedFieldAndKeepsLevels)
{
    DwProductSubStockConfig config(dw.source(), session, ui);
    config.open();
    // With the box checked, strength goes from 325 mg to 500 mg, and dosage form and cost are
    // filled in too. The minimum of 100 is the department's own setting and must survive.
    config.updateActiveProducts(true);
    const RecordSet item = subItem("1000001");
    EXPECT_EQ(QStringLiteral("500 mg"), item.value(u"strength").toString());
    EXPECT_EQ(QStringLiteral("TAB"), item.value(u"dosageform").toString());
    EXPECT_DOUBLE_EQ(0.5, item.value(u"cost").toDouble());
    EXPECT_EQ(100, item.value(u"item_min").toInt());
    EXPECT_EQ(kUnit, item.value(u"department_id").toLongLong());
}

// This update writes a different set of fields from the product refresh. A catalogue item the
// department lacks still gets a row, but its name stays NULL until something else fills it.
TEST_F(DwProductSubStockConfigTest, strengthUpdateRefreshesExistingItemsAndAddsMissingOnesBare)
{
    DwProductSubStockConfig config(dw.source(), session, ui);
    config.open();
    config.updateStrength();
    const RecordSet item = subItem("1000001");
    EXPECT_EQ(QStringLiteral("500 mg"), item.value(u"strength").toString());
    EXPECT_EQ(QStringLiteral("TAB"), item.value(u"dosageform").toString());
    EXPECT_EQ(QStringLiteral("Y"), item.value(u"istatus").toString());
    EXPECT_EQ(100, item.value(u"item_min").toInt());
    const RecordSet bare = subItem("1000002");
    // Stops here if the row was not added, because the NULL check below means something only when
    // there is a row to read.
    ASSERT_EQ(1, bare.rowCount());
    EXPECT_TRUE(bare.isNull(bare.fieldIndex(u"name")));
}

// Copying merges by code: 01 is already in department 12, so it takes the other department's name,
// and 02 is appended. The second copy finds both codes present and must add nothing, leaving two
// rows instead of four.
TEST_F(DwProductSubStockConfigTest, copyingGroupsTwiceLeavesOneRowPerCode)
{
    DwProductSubStockConfig config(dw.source(), session, ui);
    config.open();
    config.copyGroupsFrom(QStringLiteral("รพ.สต.ดอนแก้ว"));
    config.copyGroupsFrom(QStringLiteral("รพ.สต.ดอนแก้ว"));
    EXPECT_EQ(2, config.codeList(CodeList::Groups).rowCount());
    // The table still holds its one seeded row, because copied groups stay in memory until
    // saveCodeList runs.
    EXPECT_EQ(1, dw.source().sqlInteger("select count(*) from ds_subdrugtype where department_id=12"));
    config.saveCodeList(CodeList::Groups);
    const RecordSet groups = dw.source().getDataSet(
        "select sub_drugtype_code,name from ds_subdrugtype where department_id=12 order by 1");
    ASSERT_EQ(2, groups.rowCount());
    // The stored name was 'เดิม' before, so this shows that the save updates an existing row as
    // well as inserting the new one.
    EXPECT_EQ(QStringLiteral("ยาเม็ด"), groups.valueAt(0, 1).toString());
    EXPECT_EQ(QStringLiteral("ยาน้ำ"), groups.valueAt(1, 1).toString());
}

TEST_F(DwProductSubStockConfigTest, newCodeListRowsBelongToTheDepartment)
{
    DwProductSubStockConfig config(dw.source(), session, ui);
    config.open();
    // The reference is taken before the row is appended and must go on naming the same list, since
    // the values are set through it.
    RecordSet& receivers = config.codeList(CodeList::Receivers);
    config.appendCodeRow(CodeList::Receivers);
    receivers.setValue(u"ds_paysubto_code", QStringLiteral("05"));
    receivers.setValue(u"name", QStringLiteral("อสม."));
    // The row has been neither posted nor given a department by the test. Saving must take in the
    // pending row, and the department id 12 has to come from the screen object.
    config.saveCodeList(CodeList::Receivers);
    EXPECT_EQ(QStringLiteral("อสม."),
              dw.source().sqlString(
                  "select name from ds_paysubto where department_id=12 and ds_paysubto_code='05'"));
    EXPECT_EQ(1, config.codeList(CodeList::Receivers).rowCount());
}

// A row another workstation removed meanwhile cannot be written: the save
// fails with the server's message instead of passing over it.
TEST_F(DwProductSubStockConfigTest, aRowThatCannotBeWrittenFailsTheSaveAndWritesNothing)
{
    DwProductSubStockConfig config(dw.source(), session, ui);
    config.open();
    RecordSet& groups = config.codeList(CodeList::Groups);
    // The save will carry two changes, an insert of 09 that could succeed and an edit of 01 that
    // cannot. Having both is what shows whether a partial save is undone.
    config.appendCodeRow(CodeList::Groups);
    groups.setValue(u"sub_drugtype_code", QStringLiteral("09"));
    groups.setValue(u"name", QStringLiteral("ใหม่"));
    groups.post();
    groups.first();
    groups.edit();
    groups.setValue(u"name", QStringLiteral("แก้ไข"));
    groups.post();
    // Removes the row behind the list's back, so the edit of 01 no longer finds a row to change.
    dw.source().getDataSet("delete from ds_subdrugtype where department_id=12 and sub_drugtype_code='01'");
    EXPECT_THROW(config.saveCodeList(CodeList::Groups), DatabaseError);
    // Row 01 was deleted above, so a count of 0 means that the insert of 09 was not kept either.
    EXPECT_EQ(0, dw.source().sqlInteger("select count(*) from ds_subdrugtype where department_id=12"));

    // The editor keeps the same rule for a single item: if its row vanishes between open and save,
    // the save throws instead of reporting success.
    DwSubProductConfigEditor editor(dw.source(), local.source(), ui);
    editor.open(kUnit, QStringLiteral("1000001"));
    dw.source().getDataSet("delete from ds_subproduct where department_id=12");
    editor.item().edit();
    editor.item().setValue(u"name", QStringLiteral("ชื่อใหม่"));
    editor.item().post();
    EXPECT_THROW(editor.save(), DatabaseError);
}

// The ratio is the quantity per pack divided by the quantity dispensed, rounded up. For 20 and 3,
// six dispensings cover 18, so a seventh is needed; 20 and 20 give exactly 1. A zero divisor or a
// NULL on either side gives 0, so no division by zero takes place.
TEST(PackRatio, isTheSmallestWholeNumberOfDispensingsPerPack)
{
    struct Case {
        QVariant qtyPerPack, packQty;
        int ratio;
    };
    const Case cases[] = {{20, 1, 20}, {20, 3, 7},         {20, 20, 1},
                          {20, 0, 0},  {QVariant(), 3, 0}, {20, QVariant(), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.ratio, DwSubProductConfigEditor::packRatio(c.qtyPerPack, c.packQty))
            << c.qtyPerPack.toString().toStdString() << "/" << c.packQty.toString().toStdString();
}

TEST_F(DwProductSubStockConfigTest, madeCodeIsNeverOneUsedInTheLocalItemList)
{
    // The two codes sit in departments 0 and 3, neither of them the unit's, so a check limited to
    // department 12 would wrongly accept them.
    local.database().runSql(
        "insert into ds_subproduct (icode,department_id) values ('0000005',0),('0000006',3);");
    DwSubProductConfigEditor editor(dw.source(), local.source(), ui);
    editor.open(kUnit, QString());
    EXPECT_TRUE(editor.isNew());
    // The numbers are handed out in order: 5 and 6 become 0000005 and 0000006, both taken, and 42
    // becomes the free seven-digit code 0000042.
    int draws[] = {5, 6, 42};
    int n = 0;
    EXPECT_EQ(QStringLiteral("0000042"), editor.makeCode([&] { return draws[n++]; }));
    // makeCode also writes the code into the item being edited; the caller need not copy the
    // result over.
    EXPECT_EQ(QStringLiteral("0000042"), editor.item().value(u"icode").toString());
    EXPECT_EQ(QStringLiteral("Y"), editor.item().value(u"istatus").toString());
}

TEST_F(DwProductSubStockConfigTest, editorCopiesAStoreItemMatchesAPcuCodeAndSaves)
{
    // The local item carries main_icode M01, the link by which a stored pcu_icode can later be
    // turned back into a readable label.
    local.database().runSql(
        "insert into ds_subproduct (icode,department_id,name,strength,units,main_icode) values "
        "('P000001',0,'พาราเซตามอล','500 mg','เม็ด','M01');");
    DwSubProductConfigEditor editor(dw.source(), local.source(), ui);
    editor.open(kUnit, QString());
    // An unknown store name gives 0 and asks the user to choose a store, so 0 must not be passed
    // on as a warehouse id.
    EXPECT_EQ(0, editor.storeForCopy(QStringLiteral("ไม่มีคลังนี้")));
    EXPECT_EQ(QStringList{DwSubProductConfigEditor::kChooseStore}, ui.messages);
    const qint64 store = editor.storeForCopy(QStringLiteral("คลังยา รพ."));
    ASSERT_EQ(1, store);
    editor.copyFromStoreItem(
        store, {QStringLiteral("1000002"), QStringLiteral("Amoxicillin , 250 mg cap [1000002]")});
    EXPECT_EQ(QStringLiteral("Amoxicillin"), editor.item().value(u"name").toString());
    EXPECT_EQ(QStringLiteral("CAP"), editor.item().value(u"dosageform").toString());
    // Copying takes the product's fields from the store but must leave the new item in the unit's
    // department.
    EXPECT_EQ(kUnit, editor.item().value(u"department_id").toLongLong());

    // The choice is a pair of code and label. The code M01 is what ends up in pcu_icode.
    editor.matchPcuCode({QStringLiteral("M01"), QStringLiteral("พาราเซตามอล , 500 mg เม็ด [P000001]")});
    editor.item().edit();
    editor.item().setValue(u"qty_per_pack", 20);
    editor.item().setValue(u"packqty", 3);
    editor.item().post();
    // The editor reads the posted quantities, 20 and 3, and also puts the resulting 7 into the
    // item, which is why the saved row below has it.
    EXPECT_EQ(7, editor.computePackRatio());
    EXPECT_TRUE(editor.save());

    const RecordSet saved = subItem("1000002");
    EXPECT_EQ(QStringLiteral("M01"), saved.value(u"pcu_icode").toString());
    EXPECT_EQ(7, saved.value(u"pack_ratio").toInt());

    // A second editor shares no state with the first, so the label has to be found again from the
    // stored code M01 and the local item that carries it.
    DwSubProductConfigEditor reopened(dw.source(), local.source(), ui);
    reopened.open(kUnit, QStringLiteral("1000002"));
    EXPECT_FALSE(reopened.isNew());
    EXPECT_EQ(QStringLiteral("พาราเซตามอล , 500 mg เม็ด [P000001]"), reopened.pcuLabel());

    // An empty choice clears the item's code instead of leaving the previous product in place.
    editor.copyFromStoreItem(store, {});
    EXPECT_EQ(QString(), editor.item().value(u"icode").toString());
}

TEST_F(DwProductSubStockConfigTest, pickersSearchTheirDisplayNames)
{
    dw.database().runSql(
        "insert into ds_drugplan values ('DP1','ยาแก้ปวด','500 mg','tab');"
        "update ds_mainproduct set drugplan_code='DP1' where icode='1000001';");
    DwProductMainSelect store(dw.source());
    // The word is in the drug plan's name and not in the product's, so the search must cover both.
    // The spaces around it must not prevent the match.
    EXPECT_EQ(1, store.search(QStringLiteral(" แก้ปวด "), {1, false, false, true}).rowCount());
    EXPECT_EQ(QStringLiteral("Paracetamol ใหม่ , 500 mg tab [1000001]"),
              store.rows().value(u"name").toString());
    EXPECT_EQ(QStringLiteral("ยาแก้ปวด , 500 mg tab [DP1]"), store.rows().value(u"drugplan_name").toString());
    // The last flag limits the result to products with pcu 'Y': two match here, and the next
    // search without it also finds 1000003.
    EXPECT_EQ(2, store.search(QStringLiteral("mg"), {1, false, false, true}).rowCount());
    EXPECT_EQ(3, store.search(QStringLiteral("mg"), {1, false, false, false}).rowCount());
    EXPECT_EQ(0, store.search(QStringLiteral("mg"), {2, false, false, false}).rowCount());

    ProductSubSelect sub(dw.source());
    // The search text can be the bracketed code, as it is part of the display name. Department 13
    // holds the same code, so one row shows that the department filter works.
    EXPECT_EQ(1, sub.search(QStringLiteral("[1000001]"), {kUnit}).rowCount());
    EXPECT_EQ(QStringLiteral("รพ.สต.บ้านนา"), sub.rows().value(u"department_name").toString());

    local.database().runSql(
        "insert into s_drugitems (icode,name,strength,units,istatus) values "
        "('1000001','Paracetamol','500 mg','tab','Y'),('1000009','Paracetamol syr',NULL,NULL,'N');");
    ProductSelect his(local.source());
    // The flag decides whether items with istatus 'N' are included, which takes the count from 1
    // to 2.
    EXPECT_EQ(1, his.search(QStringLiteral("Paracetamol"), false).rowCount());
    EXPECT_EQ(2, his.search(QStringLiteral("Paracetamol"), true).rowCount());
    // NULL strength and units must appear as blanks and not turn the whole label into NULL.
    EXPECT_EQ(QStringLiteral("Paracetamol syr ,    [1000009]"), his.rows().valueAt(1, 1).toString());
}

}  // namespace
