/*
 * Runs the drug catalogue and the billing-group export against a local HIS database and compares
 * what they list, write and save with literal values. The fixture seeds the tables in its
 * constructor, and each test hands the database source, a scripted UI and a temporary folder to
 * the object under test. Results are then read from three places: the object's record sets, the
 * files in the folder and the messages the UI collected. Expected values depend on the seeded rows
 * and their order, so a change to the seed has to be traced through the tests.
 */
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "exports/DrugCatalog.h"
#include "exports/SksBillGroup.h"
#include "core/data/TableFile.h"
#include "exports/XlsxReader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace orvane;

namespace {

// The file's text after its UTF-8 byte-order mark; "" without one.
QString fileText(const QString& path)
{
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // A file that cannot be opened leaves the bytes empty, which fails the same test as a missing
    // mark, so both cases give an empty string and the caller's comparison fails. The three mark
    // bytes are cut off before decoding.
    return bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3)) : QString();
}

// Four active drugs (one per kind of drug account), an inactive one, a
// supply with a bill code, and a drug on the HIS's catalogue.
class DrugCatalogTest : public ::testing::Test {
protected:
    DrugCatalogTest()
    {
        // The rows differ where a rule branches. The generic name is filled, empty or null, and
        // the drug account is '', '?A', 'ED' or null. Income 03 has office groups while 12 has
        // nulls, and 1000002 is active in drugitems but 'N' in s_drugitems. The units of 3000001
        // also differ between s_drugitems and nondrugitems, which shows which table a unit was
        // taken from.
        his.database().runSql(
            "insert into drugitems "
            "(icode,name,strength,units,dosageform,istatus,ipd_price,income,generic_name,did,"
            "sks_product_category_id,sks_dfs_code,drugaccount,lastupdatestdprice) values "
            "('1000001','พาราเซตามอล','500 "
            "mg','เม็ด','TAB','Y',1.5,'03','Paracetamol','D1',1,'F1','','2024-01-15'),"
            "('1000002','ยาฆ่าเชื้อ','250 mg','แคปซูล','CAP','Y',2.25,'03','','D2',1,'F2','?A',null),"
            "('1000003','ยาแก้ไอ',null,'ขวด','SYR','Y',30,'03',null,null,2,null,'ED',null),"
            "('1000004','ยาทา',null,'หลอด','CRM','Y',45,'03','Cream',null,2,null,null,null),"
            "('1000009','ยาเลิกใช้',null,'เม็ด','TAB','N',1,'03','Old',null,1,null,'',null);"
            "insert into drugitems_register values ('D1','Sara','บริษัท ก','โรงงาน ข');"
            "insert into sks_product_category values (1,'ยาแผนปัจจุบัน'),(2,'ยาสมุนไพร');"
            "insert into income values ('03','ยา','03','3.1.1'),('12','เวชภัณฑ์',null,null);"
            "insert into s_drugitems (icode,name,units,istatus,income) values "
            "('1000001','พาราเซตามอล','เม็ด','Y','03'),('1000002','ยาฆ่าเชื้อ','แคปซูล','N','03'),"
            "('3000001','สำลี','ห่อ','Y','12'),('3000002','ผ้าก๊อซ','ห่อ','Y','12');"
            "insert into nondrugitems (icode,name,unit,ipd_price,billcode,organ_code,istatus) values "
            "('3000001','สำลี','ก้อน',12,'B01','ORG1','Y'),('3000002','ผ้าก๊อซ','ผืน',5,'','ORG2','Y');"
            "insert into drugcatalog (hospdrugcode,genericname) values ('1000002','Amoxicillin');");
    }

    // Members are built before the constructor body runs, so the database is ready for the
    // inserts. gtest makes a new fixture for each test, and the folder is removed along with it.
    test::LocalDatabase his{true};
    test::ScriptedUi ui;
    QTemporaryDir folder;
};

}  // namespace

TEST_F(DrugCatalogTest, theCatalogueListsActiveDrugsWithTheOfficesColumnsAndDrugAccountKinds)
{
    RecordSet rows = DrugCatalog::catalogQuery(his.source());
    QStringList names;
    for (const FieldDef& f : rows.fields())
        names << f.name;
    // Joining the names checks their spelling and their order in one comparison, including the
    // space in "Dosage Form".
    EXPECT_EQ(
        names.join(u','),
        QStringLiteral("HospDrugCode,ProductCat,TMTIP,SpecPrep,GenericName,TradeName,DFSCode,Dosage Form,"
                       "Strength,Content,Price,Distributor,Manufacture,ISED,NDC24,Packsize,PackPrice,"
                       "updateflag,Datechange,DateUpdate,DateEffective"));
    // Five drugs are seeded and 1000009 has istatus 'N', which leaves four. The loop below reads
    // rows 0 to 3, so the test must stop here on any other count.
    ASSERT_EQ(rows.rowCount(), 4);
    // In row order, accounts '', '?A', 'ED' and null give N, E*, E and E. An empty generic name
    // falls back to the drug's own name, as for 1000002, but a null one stays blank, as for
    // 1000003.
    const struct {
        const char* generic;
        const char* ised;
    } expected[] = {{"Paracetamol", "N"}, {"ยาฆ่าเชื้อ", "E*"}, {nullptr, "E"}, {"Cream", "E"}};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(rows.valueAt(r, rows.requireField(u"GenericName")).toString(),
                  expected[r].generic ? QString::fromUtf8(expected[r].generic) : QString());
        EXPECT_EQ(rows.valueAt(r, rows.requireField(u"ISED")).toString(),
                  QString::fromUtf8(expected[r].ised));
    }
    // The trade name comes from drugitems_register, which shares the key D1 with the drug's did
    // column.
    EXPECT_EQ(rows.valueAt(0, rows.requireField(u"TradeName")).toString(), QStringLiteral("Sara"));
    // This column is padded with six blanks rather than left empty, so trimming it would change
    // the output.
    EXPECT_EQ(rows.valueAt(0, rows.requireField(u"TMTIP")).toString(), QStringLiteral("      "));
}

TEST_F(DrugCatalogTest, theCsvTabWritesTheCatalogueAsCommaSeparatedTextOrAWorkbookByTheFileName)
{
    DrugCatalog catalog(his.source(), ui, QDir(folder.path()));
    catalog.importCatalog();
    const QString csv = folder.filePath(QStringLiteral("catalog.csv"));
    catalog.exportCatalog(csv);
    const QStringList lines = fileText(csv).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("HospDrugCode,ProductCat,TMTIP,")));
    // The did value D1 lands under NDC24, and the one date in lastupdatestdprice fills all three
    // date columns at the end. Blank columns keep their padding of six or two spaces.
    EXPECT_EQ(lines[1], QStringLiteral(
                            "1000001,1,      ,  ,Paracetamol,Sara,F1,TAB,500 mg,เม็ด,1.5,บริษัท ก,โรงงาน ข,N,D1,"
                            "  ,  ,  ,2024-01-15,2024-01-15,2024-01-15"));

    const QString xlsx = folder.filePath(QStringLiteral("catalog.xlsx"));
    catalog.exportCatalog(xlsx);
    // Reading the workbook back gives text cells, so the price is compared as "2.25". Indexes
    // count from zero in the column order of the first test: 4 is GenericName, 7 is Dosage Form
    // and 10 is Price.
    const SheetRows sheet = readFirstSheet(xlsx);
    EXPECT_EQ(sheet.headers.value(7), QStringLiteral("Dosage Form"));
    ASSERT_EQ(sheet.rows.size(), 4);
    EXPECT_EQ(sheet.rows[1][4], QStringLiteral("ยาฆ่าเชื้อ"));
    EXPECT_EQ(sheet.rows[1][10], QStringLiteral("2.25"));
}

TEST_F(DrugCatalogTest, theHosxpTabSavesTheEditedCodesBackToDrugitems)
{
    DrugCatalog catalog(his.source(), ui, QDir(folder.path()));
    catalog.open();
    EXPECT_EQ(catalog.categories().rowCount(), 2);
    catalog.showDrugs();
    ASSERT_EQ(catalog.drugs().rowCount(), 4);
    // Row 2 is the third active drug, 1000003, seeded with a null code and category 2. In another
    // row order the edit would land on a different drug and the query below would not find it.
    catalog.drugs().moveTo(2);
    catalog.drugs().edit();
    catalog.drugs().setValue(u"sks_dfs_code", QStringLiteral("SYR01"));
    catalog.drugs().setValue(u"sks_product_category_id", 1);
    catalog.saveDrugs();
    // The values are fetched with SQL instead of from the record set, so they must have reached
    // the table. One string covers both edited columns.
    EXPECT_EQ(
        his.source().sqlString(
            QStringLiteral(
                "select concat(sks_dfs_code, \"/\", sks_product_category_id) from drugitems where icode = ?"),
            {QStringLiteral("1000003")}),
        QStringLiteral("SYR01/1"));
}

TEST_F(DrugCatalogTest, theDrugcatalogTabExportsTheTableIntoTheClientsFolder)
{
    DrugCatalog catalog(his.source(), ui, QDir(folder.path()));
    catalog.showTable();
    const QString path = catalog.exportTable();
    EXPECT_EQ(path, folder.filePath(DrugCatalog::kTableFile));
    EXPECT_EQ(ui.messages, QStringList{DrugCatalog::kSavedAt + path});
    // The leading line break ties the match to the start of a row. The second field is empty
    // because the seed gives no value for it.
    EXPECT_TRUE(fileText(path).contains(QStringLiteral("\r\n1000002,,Amoxicillin,")));
}

TEST_F(DrugCatalogTest, billingGroupsTakeTheOfficeGroupOrItsDefaultAndExportTwiceKeepsOneCopy)
{
    SksBillGroup groups(his.source(), ui, QDir(folder.path()));
    const QDate today(2024, 3, 6);
    EXPECT_TRUE(groups.exportRows(today).isEmpty());  // nothing imported yet
    // The date passed in becomes DATEEEFFF, so 6 March 2024 is written as 20240306 below.
    groups.import(today);
    RecordSet& rows = groups.rows();
    // The supply with a bill code and the drug on the catalogue; not the
    // active drug without one, nor the supply with an empty bill code.
    ASSERT_EQ(rows.rowCount(), 2);
    const auto at = [&rows](int row, const char* field) {
        return rows.valueAt(row, rows.requireField(QString::fromLatin1(field))).toString();
    };
    EXPECT_EQ(at(0, "CODE"), QStringLiteral("3000001"));
    EXPECT_EQ(at(0, "BILLGROUP"), QStringLiteral("03"));
    // Income 12 has null groups, so the supply gets the defaults 03 and 1.1.1(1). The drug's
    // income 03 supplies 3.1.1 itself.
    EXPECT_EQ(at(0, "SIMBGROUP"), QStringLiteral("1.1.1(1)"));
    // The unit is the one in nondrugitems, not the one s_drugitems holds for the same code. The
    // rate and the CSCODE come from the nondrugitems row too.
    EXPECT_EQ(at(0, "UNIT"), QStringLiteral("ก้อน"));
    EXPECT_EQ(at(0, "RATE"), QStringLiteral("12"));
    EXPECT_EQ(at(0, "CSCODE"), QStringLiteral("ORG1"));
    EXPECT_EQ(at(1, "CODE"), QStringLiteral("1000002"));
    EXPECT_EQ(at(1, "SIMBGROUP"), QStringLiteral("3.1.1"));
    EXPECT_EQ(at(1, "UNIT"), QStringLiteral("แคปซูล"));
    EXPECT_EQ(at(1, "RATE"), QStringLiteral("2.25"));
    EXPECT_EQ(at(1, "DATEEEFFF"), QStringLiteral("20240306"));

    // The export also stores its rows in ds_sks_billgroup. Running it twice must leave 2 rows
    // there, where plain appending would leave 4.
    groups.exportRows(today);
    const QString path = groups.exportRows(today);
    EXPECT_EQ(path, folder.filePath(SksBillGroup::kFile));
    EXPECT_EQ(his.source().sqlInteger(QStringLiteral("select count(*) from ds_sks_billgroup")), 2);
    EXPECT_EQ(ui.messages.last(), SksBillGroup::kSavedAt + path);
    EXPECT_TRUE(fileText(path).startsWith(QStringLiteral(
        "BILLGROUP,SIMBGROUP,CODE,CSCODE,DEFFINITION,UNIT,RATE,REVRATE,DATEEEFFF,DATEEXP\r\n")));
}
