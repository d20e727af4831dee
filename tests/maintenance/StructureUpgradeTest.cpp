/*
 * Checks that StructureUpgrade turns a damaged database into the published structure, and that
 * DefinitionPackage reads back what it writes and refuses broken archives. The database tests
 * damage a local database with plain SQL, run the upgrade and compare the result with
 * information_schema or with the rows left behind. The package tests need no database: they edit
 * archive entries in memory or send a parsed table through an archive and back. Both groups share
 * one published package, built once from the schema folder.
 */
#include "LocalDatabase.h"
#include "ScriptedUi.h"

#include "core/util/UserError.h"
#include "maintenance/DefinitionPackage.h"
#include "maintenance/PublishedSchema.h"
#include "maintenance/StructureUpgrade.h"
#include "maintenance/ZipArchive.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::LocalDatabase;

// Built on the first call and kept for the whole run. It is handed out as const because the tests
// share it.
const DefinitionPackage& published()
{
    static const DefinitionPackage package = publishedPackage(test::sourceDir() / "schema" / "system");
    return package;
}

// The structure of the ds_ tables of a database as information_schema gives
// it, one line per table, column and index column; defaults are left out
// (the definitions carry none).
QStringList structureOf(LocalSource& db, const std::string& schema)
{
    // The schema is a bound parameter, so one connection can describe two databases of the same
    // server.
    const QString name = QString::fromStdString(schema);
    QStringList lines;
    // The underscore is escaped because LIKE takes a bare one for any single character. The fixed
    // ordering makes two lists comparable line by line. The primary key of ds_product, for
    // example, gives the line "ds_product PRIMARY 0 1 icode".
    for (const QString& sql :
         {QStringLiteral(
              "select concat_ws(' ', table_name, engine, table_collation) from information_schema.tables "
              "where table_schema = ? and table_name like 'ds\\_%' order by table_name"),
          QStringLiteral(
              "select concat_ws(' ', table_name, ordinal_position, column_name, column_type, is_nullable) "
              "from information_schema.columns where table_schema = ? and table_name like 'ds\\_%' "
              "order by table_name, ordinal_position"),
          QStringLiteral(
              "select concat_ws(' ', table_name, index_name, non_unique, seq_in_index, column_name) "
              "from information_schema.statistics where table_schema = ? and table_name like 'ds\\_%' "
              "order by table_name, index_name, seq_in_index")})
        lines += db.sqlList(sql, {name});
    return lines;
}

class StructureUpgradeTest : public testing::Test {
protected:
    // Each call makes a new StructureUpgrade on the same connection, while memo keeps the lines of
    // earlier calls too.
    UpgradeResult upgrade(const DefinitionPackage& package = published())
    {
        return StructureUpgrade(db.source(), ui, [this](const QString& line) { memo << line; }).run(package);
    }
    void run(const QString& sql) { db.source().getDataSet(sql); }

    LocalDatabase db;
    test::ScriptedUi ui;
    QStringList memo;
};

TEST_F(StructureUpgradeTest, damagedDatabaseGetsExactlyThePublishedStructureAndASecondRunChangesNothing)
{
    // A second local database, never damaged, serves as the model. It is read through the
    // connection of db.
    const LocalDatabase reference;
    const QStringList expected = structureOf(db.source(), reference.database().name());
    // Both databases must start out equal, otherwise equality after the upgrade would prove
    // nothing about the repair.
    ASSERT_EQ(structureOf(db.source(), db.database().name()), expected);

    // Each statement damages the structure in a different way, so each needs its own kind of
    // repair.
    run("drop table ds_month");                                         // a table (with a data file)
    run("alter table ds_stockin drop column vat");                      // a column
    run("alter table ds_stockin drop index ix_ds_stockin_date");        // an index
    // The index keeps its name and changes its columns, so an upgrade that looked for the name
    // alone would miss it.
    run("alter table ds_stockcard drop index ix_ds_stockcard_store_item_lotno, "
        "add index ix_ds_stockcard_store_item_lotno (warehouse_id, icode, lot_no)");  // an index's older form
    run("alter table ds_product drop primary key");                     // a key
    run("alter table ds_stockin_detail modify in_price double(22,2)");  // money rounded to 2 places
    run("alter table ds_stockout modify ds_doc_no varchar(20) null");   // too short
    run("alter table ds_pcu_budget modify name int null");              // another type
    run("alter table ds_substockcard engine=MyISAM");                   // no transactions
    // Makes sure the damage shows up in structureOf; if it did not, the comparison after the
    // upgrade would pass without any repair.
    ASSERT_NE(structureOf(db.source(), db.database().name()), expected);

    const UpgradeResult first = upgrade();
    EXPECT_TRUE(first.failures.isEmpty()) << first.failures.join(u'\n').toStdString();
    EXPECT_EQ(structureOf(db.source(), db.database().name()), expected);
    // Only the table that had to be created is filled from its data file, one row for each of the
    // twelve months.
    EXPECT_EQ(first.importedRows, 12);  // the month names into the new ds_month
    EXPECT_EQ(db.source().sqlString("select name from ds_month where month_code = '04'"),
              QStringLiteral("เมษายน"));
    // contains compares whole lines of the list, so the trailing space in the text counts.
    EXPECT_TRUE(
        memo.contains(QStringLiteral("Index not found : ds_stockin.ix_ds_stockin_date (ds_stockin_date) ")));
    EXPECT_TRUE(memo.contains(QStringLiteral("Change pk on table ds_product --> icode")));

    // Running again on a repaired database must find nothing to do. Had the months been imported
    // twice, the count below would be 24.
    const UpgradeResult second = upgrade();
    EXPECT_TRUE(second.changes.isEmpty()) << second.changes.join(u'\n').toStdString();
    EXPECT_EQ(second.importedRows, 0);
    EXPECT_EQ(db.source().sqlInteger("select count(*) from ds_month"), 12);
    // The definition tables hold the loaded package.
    EXPECT_EQ(db.source().sqlInteger("select count(*) from ddl_table"),
              qint64(published().structure().tables.size()));
}

TEST_F(StructureUpgradeTest, keyThatRowsDuplicateIsNotBuiltAndTheRowsAreNamed)
{
    // The key has to go first, or the server would reject the second row with icode 1000001.
    run("alter table ds_product drop primary key");
    run("insert into ds_product (icode, main_unit_name) values ('1000001', 'a'), ('1000001', 'b'), "
        "('1000002', 'c')");
    // The error must name the table, the duplicated key value and how many rows carry it: 1000001
    // stands in two rows, while 1000002 stands in one and is no obstacle.
    try {
        upgrade();
        FAIL() << "the key was built";
    } catch (const UserError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("ds_product"))) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("(1000001) 2 แถว")))
            << error.message().toStdString();
    }
    // The upgrade leaves the choice between the duplicates to people, so the three inserted rows
    // must still be there.
    EXPECT_EQ(db.source().sqlInteger("select count(*) from ds_product"), 3);  // nothing deleted
}

TEST_F(StructureUpgradeTest, secondUpgradeOfTheSameDatabaseAtOnceIsRefused)
{
    // This has to be the same name the upgrade locks. The first 8 hex digits of the database
    // name's MD5 tie it to one database, so upgrades of different databases need not block each
    // other.
    const QString lock =
        QStringLiteral("orvane:structure-upgrade:") + db.source().sqlString("select left(md5(database()),8)");
    // A named lock belongs to a session, so a second connection must hold it; the upgrade's own
    // session would not be refused a lock it already had. It stays held until this session ends
    // with the test.
    MysqlSession other;
    other.open(db.params());
    // With a timeout of 0 the call answers at once: 1 when the lock is granted, 0 when another
    // session has it.
    MysqlResult granted = other.query(QStringLiteral("select get_lock(?, 0)"), {lock});
    ASSERT_TRUE(granted.next());
    ASSERT_STREQ(granted.data(0), "1");
    // Gives the upgrade something to repair. The table still missing afterwards shows that the
    // refusal came before any change.
    run("drop table ds_month");
    EXPECT_THROW(upgrade(), UserError);
    EXPECT_EQ(db.source().sqlInteger(
                  "select count(*) from information_schema.tables where table_schema = database() "
                  "and table_name = 'ds_month'"),
              0);
}

TEST(DefinitionPackageTest, packageThatCannotBeUsedIsRefusedWithTheReason)
{
    const QByteArray good = published().zip();
    ZipArchive::Entries entries = ZipArchive::read(good);
    // Works on a copy of the entries, so each case differs from the good archive in one entry and
    // the cases do not affect each other.
    const auto without = [&](const QString& name) {
        ZipArchive::Entries e = entries;
        e.erase(name);
        return ZipArchive::write(e);
    };
    const auto replaced = [&](const QString& name, const QByteArray& content) {
        ZipArchive::Entries e = entries;
        e[name] = content;
        return ZipArchive::write(e);
    };
    // The reason must point at the entry at fault. The last case puts the first 40 bytes of the
    // zip itself where a data file belongs.
    const struct {
        QByteArray zip;
        QString reason;
    } cases[] = {
        {QByteArray("not a zip at all"), QStringLiteral("อ่านชุดนิยามโครงสร้างไม่ได้")},
        {without(QStringLiteral("ddl_field.cds")), QStringLiteral("ddl_field.cds not found")},
        {without(QStringLiteral("ddl_table.cds")), QStringLiteral("ddl_table.cds not found")},
        {replaced(QStringLiteral("ddl_index.cds"), "ORPK broken"), QStringLiteral("ddl_index.cds")},
        {replaced(QStringLiteral("dataset/ds_month.cds"), good.left(40)),
         QStringLiteral("dataset/ds_month.cds")},
    };
    for (const auto& c : cases) {
        try {
            DefinitionPackage::read(c.zip);
            ADD_FAILURE() << "accepted, expected " << c.reason.toStdString();
        } catch (const UserError& error) {
            EXPECT_TRUE(error.message().contains(c.reason)) << error.message().toStdString();
        }
    }
    // The untouched archive is still accepted, so the refusals above come from the edits and not
    // from a reader that refuses everything.
    EXPECT_EQ(DefinitionPackage::read(good).structure().tables.size(), published().structure().tables.size());
}

// The table goes from SQL text to a definition, into an archive and back, so a detail lost at any
// of these steps shows in the checks.
TEST(DefinitionPackageTest, plainDoubleStaysPlainAndSizedDoubleKeepsItsPrecision)
{
    const TableDefinition t = parseCreateTable(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS t (a double NULL, b double(22,2) NOT NULL, c varchar(7) NOT NULL, "
        "PRIMARY KEY (c), UNIQUE KEY u (b, a)) ENGINE=InnoDB"));
    const StructureDefinition read =
        DefinitionPackage::read(DefinitionPackage::make(StructureDefinition{{t}}).zip()).structure();
    // Must be an ASSERT, since front() on an empty vector is undefined.
    ASSERT_EQ(read.tables.size(), 1u);
    const TableDefinition& r = read.tables.front();
    EXPECT_EQ(r.columns[0].sqlType(), QStringLiteral("double"));
    EXPECT_EQ(r.columns[1].sqlType(), QStringLiteral("double(22,2)"));
    // The signature joins type, length and nullability: varchar(7) NOT NULL becomes varchar:7:NO.
    EXPECT_EQ(r.columns[2].signature(), QStringLiteral("varchar:7:NO"));
    EXPECT_EQ(r.primaryKey(), QStringList{QStringLiteral("c")});
    // The primary key is not counted among the indexes, so u is the one entry.
    ASSERT_EQ(r.indexes.size(), 1u);
    EXPECT_TRUE(r.indexes[0].unique);
    // The columns keep the order of the key, b before a, although the table declares a first.
    EXPECT_EQ(r.indexes[0].columns, (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
}

}  // namespace
}  // namespace orvane
