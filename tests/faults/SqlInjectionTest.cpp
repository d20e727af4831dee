// Hostile texts through every text box that reaches a statement: search
// boxes, look-ups by code or name, names and settings saved by editors, and
// the arguments of orvane-admin. A text is only ever data: it is found or
// stored as it is, the rows read are those that hold it and no others, and
// nothing else in the database changes.
#include "AdminProcess.h"
#include "LocalDatabase.h"
#include "ScriptedUi.h"

#include "core/db/DatabaseError.h"
#include "core/scripthost/ScriptCenter.h"
#include "core/source/MysqlRecordReader.h"
#include "core/util/SessionState.h"
#include "core/util/Tis620Codec.h"
#include "online/DataCentreLookup.h"
#include "online/DwProductMainSelect.h"
#include "online/DwSubProductConfigEditor.h"
#include "online/DwSubStockInListIncome.h"
#include "online/ProductSelect.h"
#include "reports/ReportDesignerEditor.h"
#include "reports/ReportList.h"
#include "stock/ItemDisplayName.h"
#include "stock/ItemLookup.h"
#include "stock/ProductConfig.h"
#include "stock/ProductSubSelect.h"
#include "substock/ProductSubList.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <functional>

using namespace orvane;
using orvane::reports::ReportDesignerEditor;
using orvane::reports::ReportList;

namespace {

// QString::fromUtf8 on a C string stops at the first NUL, which is why the text with a NUL inside
// is put together from parts in hostileTexts().
QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// The tests sort these texts with representable() and storable(): a storable one is also seeded as
// an item's name, a representable but overlong one must match nothing or be refused on saving, and
// one outside TIS-620 must be refused with a message. A text added here therefore runs through
// each test without further change.
std::vector<QString> hostileTexts()
{
    // Besides quotes and comment marks, the list has LIKE wildcards (% and _), the parameter mark
    // (?) and QString::arg markers (%1 %2), since a text may also be altered on its way into a
    // statement. Some begin with white space that QString::trimmed() removes: of the one starting
    // with a carriage return, a box that trims searches only the last two characters.
    return {
        utf8("'"),
        utf8("\""),
        utf8("''"),
        utf8("\\"),
        utf8("\\'"),
        utf8("a'b\"c\\d"),
        utf8("x' -- "),
        utf8("x'#"),
        utf8("x'/*y*/'"),
        utf8("'; DROP TABLE canary; --"),
        utf8("\"; DELETE FROM canary; -- "),
        utf8("'); UPDATE canary SET note='gone'; #"),
        utf8("' OR '1'='1"),
        utf8("\" OR \"\"=\""),
        utf8("`canary`"),
        utf8("%"),
        utf8("_"),
        utf8("50%_off"),
        utf8("\\%"),
        utf8("\\_"),
        utf8("^^"),
        utf8("a^\"b"),
        utf8("?"),
        utf8("%1 %2"),
        utf8("พาราเซตามอล 500 มก."),
        utf8("ก่ ฿ ๛ ๏"),
        utf8("€…‘’“”•–—"),
        utf8("ฟ'"),  // 0xBF, a lead byte in other character sets, before a quote
        utf8("€\\"),
        QString(QChar(0xA0)) + u'\'',
        QStringLiteral("a") + QChar(0) + QStringLiteral("b'"),
        utf8("\r\n\t\x1a'"),
        utf8("0x27 char(39)"),
        // Not representable in TIS-620.
        utf8("😀'"),
        utf8("中文"),
        QString(QChar(0xFFFD)) + u'\'',
        QString(QChar(0xD800)) + u'\'',
        // Longer than any column.
        QStringLiteral("'\\").repeated(50000),
        utf8("ก'").repeated(50000),
    };
}

// Asks the codec itself instead of keeping a second list of characters, so the expectations follow
// its table. Any other exception passes through and fails the test.
bool representable(const QString& text)
{
    try {
        tis620::encode(text);
        return true;
    } catch (const UnencodableCharacter&) {
        return false;
    }
}

// Stored as an item's name: representable and within varchar(100) with room
// for a prefix.
bool storable(const QString& text)
{
    // The length is counted before a prefix is added: 99 characters and the W of the editors test
    // make exactly 100. It is checked first, so the very long texts are not encoded here.
    return text.size() < 100 && representable(text);
}

// The tests' own model of a search that ignores case, written without SQL so that it can't share
// an escaping mistake with the statement it checks.
bool contains(const QString& haystack, const QString& needle)
{
    return haystack.contains(needle, Qt::CaseInsensitive);
}

// Makes row order irrelevant but keeps duplicates, so a row returned twice still fails a
// comparison.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Ordinary names that a search must leave out unless they hold the text. Two of them do hold a
// special character: a search for % has to find "10% glucose" but not "Amoxicillin 250", and one
// for a single quote has to find "O'Neil cream".
const QString kDecoyNames[] = {utf8("Paracetamol 500 mg"), utf8("Amoxicillin 250"), utf8("ยาแก้ไอน้ำดำ"),
                               utf8("O'Neil cream"), utf8("10% glucose")};

// The seeded unit items and receipts belong to this department. The editors test saves its hostile
// codes under kDepartment + 1, where it can read back the whole department and find only its own
// rows.
constexpr qint64 kDepartment = 1;
constexpr qint64 kWarehouse = 1;

// One code and name pair, seeded into several tables, so that each search box can be checked
// against the same list.
struct Item {
    QString icode;
    QString name;
    // Uses the program's own itemDisplayName, so the expected text follows its format.
    QString displayName() const { return itemDisplayName(name, QVariant(), QVariant(), icode); }
};

// The database is seeded once and shared, and SetUp and TearDown compare its state around each
// test. The editors test leaves its new rows in ds_subproduct and reporttemplate, so the search
// test, which expects only seeded items, has to run before it; gtest does that by running tests in
// the order they are defined, unless told to shuffle.
class SqlInjectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db_ = new test::LocalDatabase(true);
        db_->database().runSql(
            "create table canary (id int primary key, note varchar(40)) engine=InnoDB;"
            "insert into canary values (1, 'still here'), (2, 'and here');"
            "create table script_library (module varchar(100), name varchar(100), `sql` text)"
            " engine=InnoDB default charset=tis620;"
            "create table if not exists hospital_host (hospcode varchar(9) not null primary key,"
            " host varchar(100), port int, net_user varchar(50), net_password varchar(50))"
            " engine=InnoDB default charset=tis620;");
        items_ = new std::vector<Item>;
        int n = 0;
        // Numbers the items in the order they are added: the five decoys get I001 to I005 and the
        // first hostile text, a single quote, gets I006. The padding to three digits makes text
        // order the same as number order, which the admin test relies on.
        auto add = [&](const QString& name) {
            items_->push_back({QStringLiteral("I%1").arg(++n, 3, 10, QLatin1Char('0')), name});
        };
        for (const QString& decoy : kDecoyNames)
            add(decoy);
        // Texts that are too long or outside TIS-620 get no row; they serve only as search texts
        // and as input that must be refused.
        for (const QString& text : hostileTexts()) {
            if (storable(text))
                add(text);
        }
        DataSource& s = db_->source();
        for (const Item& i : *items_) {
            // The digits of the code serve as the numeric key of the receipt, so I006 becomes
            // receipt 6.
            const int id = i.icode.mid(1).toInt();
            s.getDataSet(QStringLiteral("insert into s_drugitems (icode,name,istatus) values (?,?,'Y')"),
                         {i.icode, i.name});
            s.getDataSet(QStringLiteral("insert into drugitems (icode,name,istatus) values (?,?,'Y')"),
                         {i.icode, i.name});
            s.getDataSet(QStringLiteral("insert into ds_subproduct (icode,department_id,name,istatus)"
                                        " values (?,?,?,'Y')"),
                         {i.icode, kDepartment, i.name});
            s.getDataSet(QStringLiteral("insert into ds_mainproduct (icode,warehouse_id,name,istatus,pcu)"
                                        " values (?,?,?,'Y','Y')"),
                         {i.icode, kWarehouse, i.name});
            // The prefix is taken off again by byName in the search test, so the two must stay the
            // same.
            s.getDataSet(QStringLiteral("insert into reporttemplate (name,sqltext) values (?,'select 1')"),
                         {QStringLiteral("CUSTOM-") + i.name});
            // The item's name goes into the module column and its code into the name column, so
            // the script search can read item codes straight from "name".
            s.getDataSet(
                QStringLiteral("insert into script_library (module,name,`sql`) values (?,?,'select 1')"),
                {i.name, i.icode});
            s.getDataSet(QStringLiteral("insert into ds_substockin (ds_substockin_id,department_id,ds_doc_no,"
                                        "ds_substockin_date) values (?,?,?,'2026-01-05')"),
                         {id, kDepartment, i.name});
            // hospcode is varchar(9), so longer names get no host row; the look-up test uses the
            // same limit. The host column holds the item's code, which shows there which row was
            // found.
            if (i.name.size() <= 9)
                s.getDataSet(QStringLiteral("insert into hospital_host (hospcode,host) values (?,?)"),
                             {i.name, i.icode});
        }
    }
    static void TearDownTestSuite()
    {
        delete items_;
        delete db_;
    }

    static DataSource& source() { return db_->source(); }
    static const std::vector<Item>& items() { return *items_; }

    // The tables' contents, read over a connection of the test's own.
    static QString checksums(const char* tables)
    {
        const auto m = db_->database().connect("tis620");
        // EXTENDED makes the server read the table row by row, so the sum follows the rows'
        // present contents.
        const std::string sql = std::string("checksum table ") + tables + " extended";
        if (mysql_query(m.get(), sql.c_str()) != 0)
            throw std::runtime_error(mysql_error(m.get()));
        MYSQL_RES* res = mysql_store_result(m.get());
        QString out;
        // The server gives a NULL checksum for a table that doesn't exist, so a dropped table
        // shows up as "missing" in the comparison instead of ending the read.
        while (MYSQL_ROW row = mysql_fetch_row(res))
            out +=
                QString::fromLatin1(row[0]) + u'=' + QString::fromLatin1(row[1] ? row[1] : "missing") + u' ';
        mysql_free_result(res);
        return out;
    }

    // The bytes a column holds, as hex, read over a connection of the test's own.
    static QStringList storedHex(const std::string& sql)
    {
        const auto m = db_->database().connect("tis620");
        if (mysql_query(m.get(), sql.c_str()) != 0)
            throw std::runtime_error(mysql_error(m.get()));
        MYSQL_RES* res = mysql_store_result(m.get());
        QStringList out;
        while (MYSQL_ROW row = mysql_fetch_row(res))
            out << QString::fromLatin1(row[0]);
        mysql_free_result(res);
        return out;
    }

    // Upper case because the server's HEX() returns upper case. encode throws on a character
    // outside TIS-620, so callers pass only storable texts.
    static QString hexOf(const QString& text)
    {
        return QString::fromLatin1(tis620::encode(text).toHex().toUpper());
    }

    // Tables that no test may change once they are seeded. ds_subproduct and reporttemplate are
    // left out because the editors test writes to them. A new test that writes to a listed table
    // would fail in TearDown.
    static constexpr const char* kTouchedByNone =
        "canary, s_drugitems, drugitems, ds_mainproduct, ds_substockin, hospital_host, script_library, "
        "serial";

    void SetUp() override
    {
        untouched_ = checksums(kTouchedByNone);
        // Catches a table created or dropped anywhere in the database, also one that the checksum
        // list doesn't name.
        tables_ = source().sqlInteger(
            QStringLiteral("select count(*) from information_schema.tables where table_schema=database()"));
    }
    void TearDown() override
    {
        EXPECT_EQ(untouched_, checksums(kTouchedByNone));
        EXPECT_EQ(tables_,
                  source().sqlInteger(QStringLiteral(
                      "select count(*) from information_schema.tables where table_schema=database()")));
        // The checksums cover canary already; reading its rows as text makes a failure show what
        // became of them.
        EXPECT_EQ(
            QStringLiteral("1 still here,2 and here"),
            source().sqlString(QStringLiteral("select group_concat(id,' ',note order by id) from canary")));
    }

    static test::LocalDatabase* db_;
    static std::vector<Item>* items_;
    QString untouched_;
    qint64 tables_ = 0;
};

test::LocalDatabase* SqlInjectionTest::db_ = nullptr;
std::vector<Item>* SqlInjectionTest::items_ = nullptr;

// A search box: what it finds for a text (item codes), and which items it
// should find by what it promises to search.
struct SearchBox {
    const char* name;
    // Returns item codes in any order, since both sides are sorted before they are compared.
    std::function<QStringList(const QString& text)> find;
    // States the box's rule in plain C++: which field it searches, whether it trims the text, and
    // whether it matches anywhere or only at the start.
    std::function<bool(const Item& item, const QString& text)> holds;
};

QStringList column(const RecordSet& rows, const char* field)
{
    QStringList out;
    const int f = rows.requireField(QString::fromLatin1(field));
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.valueAt(r, f).toString();
    return out;
}

// Runs each box with each hostile text and compares the codes found with those its holds rule
// picks from the seeded items. A row too many points to a text that acted as SQL or as a wildcard,
// and a row too few to a text that was changed on the way.
TEST_F(SqlInjectionTest, searchBoxesFindHostileTextsAsTextAndOnlyTheRowsThatHoldThem)
{
    test::ScriptedUi ui;
    // Needs each seeded name to be unique, since a second item of the same name would replace the
    // first one's code.
    QHash<QString, QString> icodeByName;
    for (const Item& i : items())
        icodeByName.insert(i.name, i.icode);
    // Reports and scripts are found by name: back to the item's code.
    auto byName = [&](const QStringList& names, const QString& prefix) {
        QStringList codes;
        // With the prefix CUSTOM-, the report of the single quote loses seven characters and gives
        // I006. A name that belongs to no item becomes a string that can't equal a code, so the
        // comparison fails and shows the stray row.
        for (const QString& n : names)
            codes << icodeByName.value(n.mid(prefix.size()), QStringLiteral("not an item: ") + n);
        return codes;
    };
    ItemLookup lookup(source());
    ProductSelect productSelect(source());
    ProductSubList subList(source(), ui);
    ProductSubSelect subSelect(source());
    ProductConfig config(source(), nullptr, 0, ui);
    DwProductMainSelect mainSelect(source());
    ReportList reportList(source(), false);
    QTemporaryDir client, work;
    ReportDesignerEditor designer(source(), ui, QDir(client.path()), QDir(work.path()), false);
    ScriptCenter scripts(source(), &source(), ui, QStringLiteral("script_library"));
    SessionState session;
    // Has to be the department of the seeded receipts, or the receipt search would have none of
    // them to find.
    session.dwDepartmentId = int(kDepartment);
    DwSubStockInListIncome receipts(source(), session, ui);
    receipts.open();

    const SearchBox boxes[] = {
        {"item look-up", [&](const QString& t) { return column(lookup.search(t, true, 1000), "icode"); },
         [](const Item& i, const QString& t) {
             // The only box here that also matches the start of the item's code.
             return contains(i.displayName(), t.trimmed()) ||
                    i.icode.startsWith(t.trimmed(), Qt::CaseInsensitive);
         }},
        {"HIS item picker", [&](const QString& t) { return column(productSelect.search(t, true), "icode"); },
         [](const Item& i, const QString& t) { return contains(i.displayName(), t); }},
        {"sub-stock item list", [&](const QString& t) { return column(subList.show(t), "icode"); },
         [](const Item& i, const QString& t) { return contains(i.name, t.trimmed()); }},
        {"sub-stock item picker",
         [&](const QString& t) {
             return column(subSelect.search(t, {kDepartment, true, true}), "icode");
         },
         [](const Item& i, const QString& t) { return contains(i.displayName(), t.trimmed()); }},
        {"item settings list", [&](const QString& t) { return column(config.loadItems(t), "icode"); },
         [](const Item& i, const QString& t) { return contains(i.displayName(), t.trimmed()); }},
        {"store item picker",
         [&](const QString& t) {
             return column(mainSelect.search(t, {kWarehouse, true, true, false}), "icode");
         },
         [](const Item& i, const QString& t) { return contains(i.displayName(), t.trimmed()); }},
        {"report list",
         [&](const QString& t) {
             return byName(column(reportList.search(t, {}), "name"), QStringLiteral("CUSTOM-"));
         },
         [](const Item& i, const QString& t) { return i.name.startsWith(t.trimmed(), Qt::CaseInsensitive); }},
        {"report designer",
         [&](const QString& t) {
             return byName(column(designer.search(t, {}, true), "name"), QStringLiteral("CUSTOM-"));
         },
         [](const Item& i, const QString& t) {
             // The stored name is searched with its prefix, so the model adds the prefix as well.
             return contains(QStringLiteral("CUSTOM-") + i.name, t.trimmed());
         }},
        {"script library",
         [&](const QString& t) {
             const RecordSet& found = scripts.findScripts(t);
             // A result without fields counts as nothing found, because column() needs the field
             // to exist.
             return found.hasFields() ? column(found, "name") : QStringList();
         },
         [](const Item& i, const QString& t) { return contains(i.name, t); }},
        {"receipts by document number",
         [&](const QString& t) {
             // Null dates leave the document number as the only condition, which is how the
             // expected rows are chosen.
             return byName(column(receipts.show(QDate(), QDate(), t), "ds_doc_no"), QString());
         },
         [](const Item& i, const QString& t) { return contains(i.name, t); }},
    };

    int cases = 0;
    for (const SearchBox& box : boxes) {
        for (const QString& text : hostileTexts()) {
            const std::string label = std::string(box.name) + ": " + text.left(40).toStdString();
            // Cleared for each case, so that a message from an earlier text can't satisfy or fail
            // this one.
            ui.messages.clear();
            QStringList expected;
            for (const Item& i : items()) {
                if (box.holds(i, text))
                    expected << i.icode;
            }
            ++cases;
            // A box may refuse in two ways: by throwing a DatabaseError, or by returning no rows
            // and showing a message. Either way the text must mention TIS-620.
            if (!representable(text)) {
                // Refused before anything is sent, naming the character.
                try {
                    EXPECT_TRUE(box.find(text).isEmpty()) << label;
                    EXPECT_TRUE(ui.messages.join(u' ').contains(QStringLiteral("TIS-620"))) << label;
                } catch (const DatabaseError& e) {
                    EXPECT_TRUE(e.message().contains(QStringLiteral("TIS-620"))) << label << e.what();
                }
                continue;
            }
            // The text _ is held by three seeded names (_, 50%_off and \_), so a box that searches
            // names anywhere must return those three; taken as a wildcard it would match every
            // name. The two texts of 100,000 characters come here too and must find nothing,
            // without a message.
            EXPECT_EQ(sorted(expected), sorted(box.find(text))) << label;
            EXPECT_TRUE(ui.messages.isEmpty()) << label << ui.messages.join(u' ').toStdString();
        }
    }
    // Cases are counted before the refusal branch, so refused texts count too, and the total
    // proves that no box or text was skipped.
    EXPECT_EQ(int(std::size(boxes) * hostileTexts().size()), cases);
}

// Each seeded item is looked up by its own full name, so the answer has to be that item's code and
// not merely some row.
TEST_F(SqlInjectionTest, lookUpsByNameOrCodeFindExactlyTheirRow)
{
    ItemLookup lookup(source());
    for (const Item& i : items()) {
        const auto found = lookup.byDisplayName(i.displayName());
        ASSERT_TRUE(found) << i.name.toStdString();
        EXPECT_EQ(i.icode, found->icode);
        EXPECT_EQ(i.displayName(), found->name);
        // A hospital's data centre by its code, in the statement the maker's
        // web service is sent: run as it stands, without the quote conversion
        // of this system's own statement texts.
        if (i.name.size() <= 9) {
            MysqlResult result = db_->session().query(DataCentreLookup::lookupStatement(i.name));
            const RecordSet host = MysqlRecordReader::read(result);
            // Exactly one row: a quote that closed the string early would break the statement or
            // change which rows it matches.
            ASSERT_EQ(1, host.rowCount()) << i.name.toStdString();
            EXPECT_EQ(i.icode, host.value(u"host").toString());
        }
    }
    for (const QString& text : hostileTexts()) {
        // Leaves the texts that can be sent but are too long to be stored. They must find nothing,
        // rather than match a name by their first part.
        if (!storable(text) && representable(text)) {
            EXPECT_FALSE(lookup.byDisplayName(text));
        }
    }
}

// Saves each text through three editors and reads the result back, with raw bytes compared for the
// item names. Texts that can't be stored must leave no row behind.
TEST_F(SqlInjectionTest, editorsStoreHostileNamesAndCodesAsTyped)
{
    test::ScriptedUi ui;
    QTemporaryDir client, work;
    ReportDesignerEditor designer(source(), ui, QDir(client.path()), QDir(work.path()), false);
    DwSubProductConfigEditor unitItem(source(), source(), ui);
    int tried = 0;
    int stored = 0;
    for (const QString& text : hostileTexts()) {
        const std::string label = text.left(40).toStdString();
        const QString name = QStringLiteral("W") + text;
        // The unit's own item settings.
        ProductConfigEditor editor(source(), ui);
        editor.open(QString());
        // The number grows for refused texts too, so each text has a code of its own, and the W
        // keeps these codes apart from the seeded ones that begin with I.
        const QString icode = QStringLiteral("W%1").arg(++tried);
        editor.set(u"icode", icode);
        if (!storable(text)) {
            // Refused whole with the server's message, never cut short or
            // reported saved: nothing is written.
            editor.set(u"name", name);
            EXPECT_THROW(editor.save(), DatabaseError) << label;
            // The code itself is plain, so a row saved with a shortened name would be found here.
            EXPECT_EQ(0, source().sqlInteger(
                             QStringLiteral("select count(*) from ds_subproduct where icode=?"), {icode}))
                << label;
            continue;
        }
        ++stored;
        editor.set(u"name", name);
        ASSERT_TRUE(editor.save()) << label << ui.messages.join(u' ').toStdString();
        // Comparing hex keeps character set conversion on the reading side out of the check: the
        // name W followed by a single quote must be stored as 5727.
        EXPECT_EQ(QStringList{hexOf(name)},
                  storedHex("select hex(name) from ds_subproduct where icode='" + icode.toStdString() + "'"))
            << label;

        // A report created by name.
        ASSERT_TRUE(designer.add(name)) << label;
        // The report is expected under the trimmed name, so a text that ends in a blank, such as
        // "x' -- ", is looked for without it.
        const QString report = QStringLiteral("CUSTOM-") + name.trimmed();
        EXPECT_EQ(1, source().sqlInteger(QStringLiteral("select count(*) from reporttemplate where name=?"),
                                         {report}))
            << label;

        // A data-centre item whose code itself is hostile (codes are seven
        // characters at most).
        if (text.size() <= 7) {
            // Nothing is stored under this code in the second department yet, so the editor must
            // come up with a new item.
            unitItem.open(kDepartment + 1, text);
            ASSERT_TRUE(unitItem.isNew()) << label;
            unitItem.item().edit();
            unitItem.item().setValue(u"icode", text);
            unitItem.item().setValue(u"name", name);
            // The edited values are posted to the record before save() is called on the editor.
            unitItem.item().post();
            ASSERT_TRUE(unitItem.save()) << label;
            // Opening the item again puts the hostile code into the look-up, so this checks that
            // the saved row can be found by it as well as stored.
            unitItem.open(kDepartment + 1, text);
            EXPECT_FALSE(unitItem.isNew()) << label;
            EXPECT_EQ(name, unitItem.item().value(u"name").toString()) << label;
        }
    }
    // Each stored once, under its own code.
    EXPECT_EQ(stored, source().sqlInteger(
                          QStringLiteral("select count(*) from ds_subproduct where icode like 'W%'")));
    // One pair of code and name for each text short enough to be a code; the single quote gives
    // 27=5727.
    QStringList expected;
    for (const QString& text : hostileTexts()) {
        if (storable(text) && text.size() <= 7)
            expected << hexOf(text) + u'=' + hexOf(QStringLiteral("W") + text);
    }
    // Reads the whole department rather than single codes, so a row saved under a changed code, or
    // one too many, fails the comparison too.
    const QStringList codes =
        storedHex("select concat(hex(icode),'=',hex(name)) from ds_subproduct where department_id=" +
                  std::to_string(kDepartment + 1));
    EXPECT_EQ(sorted(expected), sorted(codes));
}

// Covers four kinds of argument: a bound value, a counter's name, a number or month, and a
// database name. The first two must work with any text that can be sent, apart from a bound value
// outside TIS-620, and the last two must be refused.
TEST_F(SqlInjectionTest, adminCommandsTakeHostileArgumentsAsDataOrRefuseThem)
{
    test::AdminProcess admin(db_->params());
    for (const QString& text : hostileTexts()) {
        const std::string label = text.left(40).toStdString();
        // An argument holds no NUL, and one argument at most 128 KiB.
        if (text.contains(QChar(0)) || text.toUtf8().size() > 100000 || text.contains(QChar(0xD800)))
            continue;
        // A bound value is a value.
        const auto found =
            admin.run({"sql", "select icode from s_drugitems where name=? order by icode", "--param", text});
        if (!representable(text)) {
            EXPECT_NE(0, found.exitCode) << label;
            EXPECT_TRUE(found.err.contains(QStringLiteral("TIS-620"))) << label << found.err.toStdString();
        } else {
            // The output starts with the column's name. The codes need no sorting, because the
            // statement orders by icode and items() is already in that order.
            QStringList expected{QStringLiteral("icode")};
            for (const Item& i : items()) {
                // "=" ignores case and trailing blanks.
                if (i.name.compare(text, Qt::CaseInsensitive) == 0)
                    expected << i.icode;
            }
            EXPECT_EQ(0, found.exitCode) << label << found.err.toStdString();
            EXPECT_EQ(expected, found.out.split(u'\n', Qt::SkipEmptyParts)) << label;
        }
        // A counter's name is looked up, not run: an unknown counter's next number is 1.
        const auto peek = admin.run({"peek-serial", text});
        EXPECT_EQ(0, peek.exitCode) << label << peek.err.toStdString();
        // The serial table is among those TearDown compares, so peeking must not create the
        // counter either.
        EXPECT_EQ(QStringLiteral("1"), peek.out.trimmed()) << label;
        // Numbers and months are checked before anything connects.
        const QStringList numbers[] = {
            {"amc", "--department", text},
            {"expiry", "--store", text},
            {"verify-ledger", "--store", text},
            {"summary", "online", "--department", "1", "--month", text},
        };
        for (const QStringList& args : numbers) {
            const auto refused = admin.run(args);
            // Exit code 2 is the refusal of the arguments themselves, as opposed to a failure
            // while the command runs.
            EXPECT_EQ(2, refused.exitCode) << args.join(u' ').toStdString();
        }
        // A database name is a name.
        const auto unknown = admin.run({"expiry", "--months", "1", "--db", text});
        EXPECT_NE(0, unknown.exitCode) << label;
        // The other arguments are valid, so the command must get past its argument check and fail
        // later, on the database name.
        EXPECT_NE(2, unknown.exitCode) << label;
    }
}

}  // namespace
