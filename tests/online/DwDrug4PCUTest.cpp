/*
 * Exercises the lists that bring the hospital's items together with a small unit's own, across two
 * databases. Access to the data centre passes through a server process, while the unit's tables
 * are reached directly. The centre database and the server are started once and shared by the
 * suite, so the fixture constructor empties and refills the centre's tables before each test; the
 * unit's database, session and scripted answers are new each time. A test opens one of the lists,
 * acts on its rows and then reads the databases with SQL.
 */
#include "DwServerProcess.h"
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "online/DwDrug4PCU.h"
#include "online/DwSource.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// The hospital's data centre behind a real orvane-dw and the unit's HIS,
// both filled afresh for every test.
class DwDrug4PCUTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The server is built on the centre database, so the database and its schema come first
        // here and the database is deleted last.
        centre_ = new test::TestDatabase("drug4pcu");
        centre_->applySchema(true);
        server_ = new test::DwServerProcess(*centre_);
    }
    static void TearDownTestSuite()
    {
        delete server_;
        delete centre_;
    }

    DwDrug4PCUTest()
    {
        // Rows left by the previous test must go first. Ibuprofen carries pcu 'N' and has to stay
        // out of what units see. The gauze, 3000001, has no drug type and no drugitems row, unlike
        // the drugs. Department 13 has rows of its own to show that work for 12 leaves them alone.
        centre_->runSql(
            "delete from stock_warehouse; delete from stock_department; delete from ds_drugtype;"
            "delete from ds_mainproduct; delete from drugitems; delete from drugusage;"
            "delete from ds_subproduct; delete from ds_pcu_icode;"
            "insert into stock_warehouse values (1,'คลังยา รพ.'),(2,'คลังเวชภัณฑ์');"
            "insert into stock_department (department_id,department_name,status_active,oldcode) values "
            "(12,'รพ.สต.บ้านนา','Y','07788');"
            "insert into ds_drugtype values ('01',1,'ยาเม็ด');"
            "insert into ds_mainproduct "
            "(icode,warehouse_id,name,strength,units,cost,cost_pcu,drugtype_code,pcu) "
            "values ('1000001',1,'Paracetamol','500 mg','tab',0.5,0.6,'01','Y'),"
            "('1000002',1,'Amoxicillin','250 mg','cap',1.2,1.3,'01','Y'),"
            "('3000001',2,'ผ้าก๊อซ',null,'ห่อ',2,3,null,'Y'),"
            "('1000009',1,'Ibuprofen','400 mg','tab',0.8,0.9,'01','N');"
            "insert into drugitems (icode,name,hintcode_eng,drugusage) values "
            "('1000001','Paracetamol','พาราเซตามอล','001'),('1000002','Amoxicillin',null,'002'),"
            "('1000009','Ibuprofen','ไอบูโพรเฟน','003');"
            "insert into drugusage (drugusage,code,name1) values ('001','1x3','ครั้งละ 1 เม็ด วันละ 3 ครั้ง'),"
            "('002','1x2','ครั้งละ 1 แคปซูล วันละ 2 ครั้ง'),('003','1x1','วันละครั้ง');"
            "insert into ds_subproduct (icode,department_id,name) values "
            "('1000001',12,'Paracetamol'),('1000002',12,'Amoxicillin'),('3000001',12,'ผ้าก๊อซ'),"
            "('1000001',13,'Paracetamol');"
            "insert into ds_pcu_icode (icode,department_id,pcu_icode) values "
            "('1000001',12,'1000001'),('1000002',12,'2000002'),('1000001',13,'1000001');");
        // 5555555 and 6666666 are unknown to the hospital, so they reveal an update or delete that
        // reaches beyond its list. Paracetamol starts switched off and is the one item already in
        // s_drugitems.
        local.database().runSql(
            "insert into drugitems (icode,name,strength,units,istatus) values "
            "('1000001','Paracetamol','500 mg','tab','N'),('1000002','Amoxicillin','250 mg','cap','Y'),"
            "('5555555','ยาของหน่วยเอง',null,'ขวด','Y');"
            "insert into nondrugitems (icode,name,units,istatus) values "
            "('3000001','ผ้าก๊อซ','ห่อ','Y'),('6666666','สำลี','ห่อ','Y');"
            "insert into s_drugitems (icode,name,strength,units,istatus) values "
            "('1000001','Paracetamol','500 mg','tab','Y');");
        session.hospitalCode = QStringLiteral("07788");
        session.dwDepartmentId = 12;
    }

    // The callback stands in for the reconnect step: it counts its calls and copies serverUp into
    // the session, which lets a test play a lost server without stopping the process. It captures
    // this, so the list must not outlive the fixture.
    DwDrug4PCU drugList()
    {
        return DwDrug4PCU(dw, local.source(), session, ui, [this] {
            ++reconnects;
            session.dwConnected = serverUp;
        });
    }

    // The row of the hospital list with this code.
    static int rowOf(DwDrug4PCU& list, const char* icode)
    {
        // Searching by code keeps the tests independent of the order of the list; -1 means the
        // code is absent. Callers that read the current row must still call moveTo.
        RecordSet& rows = list.hospitalList();
        for (int row = 0; row < rows.rowCount(); ++row)
            if (rows.valueAt(row, rows.fieldIndex(u"icode")).toString() == QLatin1String(icode))
                return row;
        return -1;
    }

    QString localValue(const char* sql) { return local.source().sqlString(QString::fromUtf8(sql)); }
    QString centreValue(const char* sql) { return dw.sqlString(QString::fromUtf8(sql)); }

    static test::TestDatabase* centre_;
    static test::DwServerProcess* server_;
    // Initialised from server_, so SetUpTestSuite must have run; gtest calls it before it builds
    // the first fixture object.
    DwSource dw{server_->endpoint()};
    test::LocalDatabase local{true};
    SessionState session;
    test::ScriptedUi ui;
    bool serverUp = true;
    int reconnects = 0;
};

test::TestDatabase* DwDrug4PCUTest::centre_ = nullptr;
test::DwServerProcess* DwDrug4PCUTest::server_ = nullptr;

}  // namespace

TEST_F(DwDrug4PCUTest, theHospitalListShowsTheItemsForUnitsWithTheirTableGroupAndPrice)
{
    DwDrug4PCU list = drugList();
    list.showHospitalList();
    EXPECT_EQ(1, reconnects);
    EXPECT_EQ(DwDrug4PCU::kStatusConnected, list.status());
    EXPECT_EQ(3, list.hospitalItems().rowCount());
    RecordSet& rows = list.hospitalList();
    ASSERT_EQ(3, rows.rowCount());
    struct Expected {
        const char* icode;
        const char* thaiName;
        double unitCost;
        const char* drugType;
        const char* table;
    };
    // Amoxicillin has no hintcode_eng and falls back to its plain name. The two drugs show their
    // cost, 0.5 and 1.2, while the gauze shows cost_pcu, 3 rather than 2.
    const Expected expected[] = {
        {"1000001", "พาราเซตามอล", 0.5, "หมวดยา", "drugitems"},
        {"1000002", "Amoxicillin", 1.2, "หมวดยา", "drugitems"},
        {"3000001", "ผ้าก๊อซ", 3, "หมวดสินค้า", "nondrugitems"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.icode);
        const int row = rowOf(list, e.icode);
        ASSERT_GE(row, 0);
        rows.moveTo(row);
        EXPECT_EQ(QString::fromUtf8(e.thaiName), rows.asString(rows.fieldIndex(u"thai_name")));
        EXPECT_DOUBLE_EQ(e.unitCost, rows.asFloat(rows.fieldIndex(u"unitcost")));
        EXPECT_EQ(QString::fromUtf8(e.drugType), rows.asString(rows.fieldIndex(u"drug_type")));
        EXPECT_EQ(QString::fromUtf8(e.table), rows.asString(rows.fieldIndex(u"add_table")));
    }
    rows.moveTo(rowOf(list, "1000001"));
    EXPECT_EQ("Paracetamol , 500 mg tab [1000001]", rows.asString(rows.fieldIndex(u"name")));
    EXPECT_EQ("ยาเม็ด", rows.asString(rows.fieldIndex(u"drugtype_name")));
    EXPECT_EQ("คลังยา รพ.", rows.asString(rows.fieldIndex(u"warehouse_name")));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(DwDrug4PCUTest, theConnectionStepTellsWhenTheServerOrTheDepartmentIsMissing)
{
    serverUp = false;
    DwDrug4PCU list = drugList();
    EXPECT_FALSE(list.connect());
    EXPECT_EQ(DwDrug4PCU::kStatusNotConnected, list.status());
    EXPECT_EQ(QStringList{DwDrug4PCU::kNotConnected}, ui.messages);

    serverUp = true;
    // A lost server makes connect fail, but a missing department does not: it adds a message, and
    // connect returns true with an empty item list.
    session.dwDepartmentId = 0;
    ui.messages.clear();
    EXPECT_TRUE(list.connect());
    EXPECT_EQ(QStringList{DwDrug4PCU::kNoDepartment}, ui.messages);
    EXPECT_EQ(0, list.hospitalItems().rowCount());

    // Matching does need a department. With a code that no department has, the connection step
    // reports it first and showMatches then refuses with its own message.
    session.hospitalCode = QStringLiteral("99999");
    ui.messages.clear();
    EXPECT_FALSE(list.showMatches());
    EXPECT_EQ((QStringList{DwDrug4PCU::kNoDepartment, DwDrug4PCU::kDepartmentError}), ui.messages);
}

TEST_F(DwDrug4PCUTest, itemsAreSwitchedOnAndOffInTheirOwnTable)
{
    DwDrug4PCU list = drugList();
    list.showHospitalList();
    list.setActive(rowOf(list, "1000001"), true);
    list.setActive(rowOf(list, "3000001"), false);
    EXPECT_EQ("Y", localValue("select istatus from drugitems where icode='1000001'"));
    EXPECT_EQ("N", localValue("select istatus from nondrugitems where icode='3000001'"));
    // An update without the item code in its condition would have switched this row off too.
    EXPECT_EQ("Y", localValue("select istatus from nondrugitems where icode='6666666'"));
}

TEST_F(DwDrug4PCUTest, updateSearchListAddsOnlyTheMissingItemsOnce)
{
    DwDrug4PCU list = drugList();
    list.showHospitalList();
    // Paracetamol is already there, so two of the three are added. The second call finds all three
    // and returns 0, so repeating it makes no duplicates.
    EXPECT_EQ(2, list.updateSearchList());
    EXPECT_EQ("Amoxicillin|250 mg|cap",
              localValue("select concat(name,'|',strength,'|',units) from s_drugitems "
                         "where icode='1000002'"));
    EXPECT_EQ("ผ้าก๊อซ", localValue("select name from s_drugitems where icode='3000001'"));
    EXPECT_EQ("3", localValue("select count(*) from s_drugitems"));
    EXPECT_EQ(0, list.updateSearchList());
    EXPECT_EQ("3", localValue("select count(*) from s_drugitems"));
}

TEST_F(DwDrug4PCUTest, deletingNeedsATypedOkAndRemovesOnlyTheListedItems)
{
    DwDrug4PCU list = drugList();
    list.showHospitalList();
    // Answers are used in call order. A cancelled prompt refuses silently, while 'yes' and 'no'
    // each bring the message, hence two messages for three refusals.
    ui.inputAnswers = {std::nullopt, QStringLiteral("yes"), QStringLiteral("no")};
    EXPECT_FALSE(list.deleteItem(rowOf(list, "1000002")));
    EXPECT_FALSE(list.deleteItem(rowOf(list, "1000002")));
    EXPECT_FALSE(list.deleteAll());
    EXPECT_EQ((QStringList{"invalid passcode", "invalid passcode"}), ui.messages);
    EXPECT_EQ("3", localValue("select count(*) from drugitems"));
    ui.inputAnswers = {QStringLiteral("ok")};
    EXPECT_TRUE(list.deleteItem(rowOf(list, "1000002")));
    EXPECT_EQ("2", localValue("select count(*) from drugitems"));

    ui.inputAnswers = {QStringLiteral("OK")};
    EXPECT_TRUE(list.deleteAll());
    EXPECT_EQ("5555555", localValue("select group_concat(icode) from drugitems"));
    EXPECT_EQ("6666666", localValue("select group_concat(icode) from nondrugitems"));
    // The search list keeps its Paracetamol row: deleting clears drugitems and nondrugitems, not
    // s_drugitems.
    EXPECT_EQ("1", localValue("select count(*) from s_drugitems"));
}

TEST_F(DwDrug4PCUTest, theUsageTabShowsTheUsagesOfTheItemsForUnits)
{
    DwDrug4PCU list = drugList();
    RecordSet& usages = list.showDrugUsage();
    QStringList codes;
    for (usages.first(); !usages.eof(); usages.next())
        codes << usages.asString(usages.fieldIndex(u"drugusage"));
    // Usage 003 belongs to Ibuprofen, which is not for units, so it is missing. Sorting makes the
    // check independent of row order.
    codes.sort();
    EXPECT_EQ((QStringList{"001", "002"}), codes);
}

TEST_F(DwDrug4PCUTest, automaticMatchingPairsEqualCodesAndIsSavedOnlyByTheSaveButton)
{
    {
        DwDrug4PCU list = drugList();
        ASSERT_TRUE(list.showMatches());
        EXPECT_EQ(12, list.departmentId());
        EXPECT_EQ(3, list.matches().rowCount());
        // Pairs are made in memory; the centre sees nothing of them until saveMatches.
        list.matchAutomatically();
    }  // closed without saving
    EXPECT_EQ("",
              centreValue("select group_concat(pcu_icode_match) from ds_subproduct where department_id=12"));

    DwDrug4PCU list = drugList();
    ASSERT_TRUE(list.showMatches());
    list.matchAutomatically();
    list.saveMatches();
    EXPECT_EQ(QStringList{DwDrug4PCU::kDone}, ui.messages);
    // Paracetamol has the same code on both sides and is marked Y. Amoxicillin's unit code is
    // 2000002, so it stays unpaired; saving writes N for it and for the gauze and leaves their
    // pcu_icode null.
    EXPECT_EQ("1000001:1000001:Y,1000002:-:N,3000001:-:N",
              centreValue("select group_concat(concat(icode,':',ifnull(pcu_icode,'-'),':',pcu_icode_match) "
                          "order by icode) from ds_subproduct where department_id=12"));
    // In the table of the unit's codes the paired one gets Y, while the unpaired one stays null
    // and does not become N.
    EXPECT_EQ("1000001:Y,1000002:-",
              centreValue("select group_concat(concat(icode,':',ifnull(icode_match,'-')) "
                          "order by icode) from ds_pcu_icode where department_id=12"));
    EXPECT_EQ(3, list.matches().rowCount());  // read again

    // Clearing writes at once, without saveMatches, and removes the unit's code rows themselves,
    // not just their marks. Department 13 keeps its row.
    list.clearMatches();
    EXPECT_EQ("0", centreValue("select count(*) from ds_pcu_icode where department_id=12"));
    EXPECT_EQ("1", centreValue("select count(*) from ds_pcu_icode where department_id=13"));
}
