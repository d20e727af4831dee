/*
 * Exercises MysqlSession against a live server: character set, binding of values, row counts,
 * column metadata, errors, reopening and statement logging. The suite shares one database, and
 * every test opens a fresh session on it before its body runs. Tables made by one test therefore
 * stay for the others, which is why each test uses a table name of its own. Most checks send a
 * value out and let the server compare or print it, so that both directions of the conversion are
 * covered.
 */
#include "core/db/MysqlSession.h"
#include "core/db/StatementLog.h"
#include "core/util/Tis620Codec.h"

#include "LocalDatabase.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include <errmsg.h>
#include <mysqld_error.h>

using namespace orvane;

namespace {

// The first row's values as text ("NULL" for null), read through the session.
QStringList firstRow(MysqlSession& session, const QString& sql, const QVariantList& values = {})
{
    // A query without rows gives an empty list, which differs from a row holding a null: that one
    // gives the text "NULL". The bytes are read as UTF-8 although the session speaks TIS-620, so
    // this helper suits ASCII results only; Thai text has to go through tis620::decode.
    MysqlResult result = session.query(sql, values);
    QStringList row;
    if (!result.next())
        return row;
    for (int i = 0; i < int(result.columns().size()); ++i)
        row << (result.isNull(i) ? QStringLiteral("NULL")
                                 : QString::fromUtf8(QByteArray(result.data(i), qsizetype(result.size(i)))));
    return row;
}

class MysqlSessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db_ = new test::TestDatabase("mysqlsession"); }
    static void TearDownTestSuite() { delete db_; }
    // Session settings such as sql_mode end with the connection, so a test may change them without
    // affecting the next one.
    void SetUp() override { session_.open(test::mysqlParamsOf(*db_)); }

    static test::TestDatabase* db_;
    MysqlSession session_;
};
test::TestDatabase* MysqlSessionTest::db_ = nullptr;

}  // namespace

TEST_F(MysqlSessionTest, speaksTis620OnTheWire)
{
    EXPECT_EQ(firstRow(session_,
                       "select @@character_set_client, @@character_set_results, @@character_set_connection"),
              QStringList({"tis620", "tis620", "tis620"}));
}

TEST_F(MysqlSessionTest, thaiTextRoundTripsAndIsStoredAsTis620)
{
    session_.execute("create table thai (id int primary key, name varchar(50)) default charset tis620");
    const QString text = QString::fromUtf8("พาราเซตามอล ๕๐๐ มก. “ยา” €");
    session_.execute("insert into thai values (1, ?)", {text});

    // The text is bound in the condition as well, so a row comes back only if the stored and the
    // newly sent bytes agree. hex(name) then shows the bytes as stored, apart from any conversion
    // on the way back.
    MysqlResult result = session_.query("select name, hex(name) from thai where name=?", {text});
    ASSERT_TRUE(result.next());
    EXPECT_EQ(tis620::decode(result.data(0), qsizetype(result.size(0))), text);
    // MySQL's hex() writes upper-case digits and toHex() lower-case ones, hence toUpper().
    EXPECT_EQ(QByteArray(result.data(1), qsizetype(result.size(1))), tis620::encode(text).toHex().toUpper());
}

TEST_F(MysqlSessionTest, aCharacterWithoutATis620ByteIsRefusedByName)
{
    try {
        // The Thai letters before the emoji can be encoded; one character without a byte is enough
        // to refuse the whole statement, and the message names it both as itself and by code
        // point.
        session_.execute("select ?", {QString::fromUtf8("ยา 😀")});
        FAIL() << "an emoji has no TIS-620 byte";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8("😀"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("U+1F600")) << e.message().toStdString();
    }
    // Here the character stands in the statement text and not in a bound value, so both routes to
    // the server are covered.
    EXPECT_THROW(session_.execute(QString::fromUtf8("select 'ǅ'")), DatabaseError);
}

TEST_F(MysqlSessionTest, zeroDatesSurviveAReadAndAWrite)
{
    // An empty sql_mode makes the server accept zero dates, which its strict modes can reject
    // before the session's own handling is reached.
    session_.execute("set session sql_mode=''");
    session_.execute("create table zd (id int primary key, d date, dt datetime)");
    session_.execute(
        "insert into zd values (1, '0000-00-00', '0000-00-00 00:00:00'), (2, '2024-00-00', null)");
    const QStringList zero = firstRow(session_, "select d, dt from zd where id=1");
    EXPECT_EQ(zero, QStringList({"0000-00-00", "0000-00-00 00:00:00"}));

    // The values go back as the strings that were read, because a QDate has no valid form for
    // year, month or day zero.
    session_.execute("insert into zd values (3, ?, ?)", {zero[0], zero[1]});
    EXPECT_EQ(firstRow(session_, "select d, dt from zd where id=3"), zero);
    // The null-safe <=> gives 0 and not null for row 2, whose dt is null. Rows 1 and 3 match, so
    // the count is 2.
    EXPECT_EQ(firstRow(session_, "select count(*) from zd where d<=>? and dt<=>?", {zero[0], zero[1]}),
              QStringList({"2"}));
    EXPECT_EQ(firstRow(session_, "select d from zd where id=2"), QStringList({"2024-00-00"}));
}

TEST_F(MysqlSessionTest, valuesAreBoundAsTypedLiterals)
{
    // One value for each kind of literal. The unsigned number is 2^64 - 1, too large for a signed
    // 64-bit type; the time carries milliseconds; the string mixes both quote characters with a
    // backslash; and the byte array starts with a zero byte, which must not end the value early.
    const QVariantList values{QVariant(),
                              qint64(-42),
                              quint64(18446744073709551615ull),
                              0.1,
                              true,
                              QDate(2024, 2, 29),
                              QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 123)),
                              QString("it's a \\ \"quote\""),
                              QByteArray("\x00\xff", 2)};
    // 0.1 is compared on the server and gives 1 for true, so the check does not depend on how a
    // double is printed. The bytes are shown through hex() because they are not text.
    EXPECT_EQ(firstRow(session_, "select ?, ?, ?, ? = 0.1e0, ?, ?, ?, ?, hex(?)", values),
              QStringList({"NULL", "-42", "18446744073709551615", "1", "1", "2024-02-29",
                           "2024-02-29 23:59:58.123", "it's a \\ \"quote\"", "00FF"}));
}

TEST_F(MysqlSessionTest, aQuestionMarkInsideALiteralIsNotAPlaceholder)
{
    // One value is enough for two question marks, since the quoted one is plain text. The next
    // line has two real placeholders and one value, and that mismatch throws.
    EXPECT_EQ(firstRow(session_, "select '?', ?", {QString("x")}), QStringList({"?", "x"}));
    EXPECT_THROW(session_.execute("select ?, ?", {1}), DatabaseError);
}

TEST_F(MysqlSessionTest, doublesKeepFullPrecision)
{
    session_.execute("create table dbl (v double)");
    // One third has no exact decimal form. A literal with too few digits would be parsed as a
    // neighbouring double, and the equality below would then count 0 rows; 17 significant digits
    // are enough for any double.
    const double value = 1.0 / 3.0;
    session_.execute("insert into dbl values (?)", {value});
    EXPECT_EQ(firstRow(session_, "select count(*) from dbl where v=?", {value}), QStringList({"1"}));
}

TEST_F(MysqlSessionTest, anUpdateCountsTheRowsItMatchedEvenWhenUnchanged)
{
    session_.execute("create table m (id int primary key, v int)");
    session_.execute("insert into m values (1, 5), (2, 5)");
    // Both rows already hold 5, so nothing changes, yet the result is 2. MySQL by default reports
    // changed rows, which would give 0 here and could not be told apart from the next case, where
    // no row matches.
    EXPECT_EQ(session_.execute("update m set v=5"), 2);
    EXPECT_EQ(session_.execute("update m set v=5 where id=9"), 0);
}

TEST_F(MysqlSessionTest, resultMetadataDescribesTheColumns)
{
    session_.execute(
        "create table meta (id int unsigned not null auto_increment primary key, name varchar(30) not null, "
        "price decimal(10,2), note text, pic blob)");
    MysqlResult result =
        session_.query("select m.id, m.name, m.price, m.note, m.pic, 1+1 as two from meta m");
    const auto& c = result.columns();
    ASSERT_EQ(c.size(), 6u);
    EXPECT_TRUE(c[0].isPrimaryKey());
    EXPECT_TRUE(c[0].isUnsigned());
    EXPECT_TRUE(c[0].isAutoIncrement());
    EXPECT_FALSE(c[0].isNullable());
    EXPECT_EQ(c[0].originTable, "meta");
    EXPECT_EQ(c[0].originName, "id");
    EXPECT_FALSE(c[1].isPrimaryKey());
    EXPECT_EQ(c[1].type, MYSQL_TYPE_VAR_STRING);
    EXPECT_EQ(c[1].length, 30u);
    EXPECT_EQ(c[2].type, MYSQL_TYPE_NEWDECIMAL);
    EXPECT_EQ(c[2].decimals, 2u);
    EXPECT_TRUE(c[2].isNullable());
    // MySQL sends text and blob columns with the same field type, so isBinary() is what tells
    // characters from raw bytes.
    EXPECT_FALSE(c[3].isBinary());
    EXPECT_TRUE(c[4].isBinary());
    EXPECT_EQ(c[5].name, "two");
    // A computed column comes from no table, so only its alias is filled in.
    EXPECT_TRUE(c[5].originTable.isEmpty());
}

TEST_F(MysqlSessionTest, aStatementErrorCarriesTheServersMessageAndCode)
{
    try {
        session_.execute("select * from no_such_table");
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), ER_NO_SUCH_TABLE);
        EXPECT_TRUE(e.message().contains("no_such_table")) << e.message().toStdString();
        EXPECT_EQ(e.sqlState(), "42S02");
    }
}

TEST_F(MysqlSessionTest, aFailedReopenIsSilentAndSurfacesAtTheNextStatement)
{
    MysqlParams wrong = test::mysqlParamsOf(*db_);
    wrong.password = "wrong password";
    // A session of its own, so that the failed login leaves the one opened in SetUp alone.
    MysqlSession session;
    EXPECT_FALSE(session.reopen(wrong));
    try {
        session.execute("select 1");
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), ER_ACCESS_DENIED_ERROR);
        EXPECT_TRUE(e.message().contains("Access denied")) << e.message().toStdString();
    }
    // A failed attempt does not spoil the object: the same session opens with the right password,
    // and the earlier error is not raised again.
    EXPECT_TRUE(session.reopen(test::mysqlParamsOf(*db_)));
    EXPECT_EQ(firstRow(session, "select 1"), QStringList({"1"}));
}

TEST_F(MysqlSessionTest, everyStatementSentIsRecordedWithoutItsValues)
{
    StatementLog log;
    session_.setStatementLog(&log);
    session_.execute("create table logged (v varchar(20))");
    session_.execute("insert into logged values (?)", {QString("secret")});
    // The question mark is still in the recorded text, so the bound "secret" never shows up in the
    // log.
    EXPECT_EQ(log.recent().front(), "insert into logged values (?)");
    // The create table was sent through the same session, but it does not count as changing data.
    EXPECT_EQ(log.dataChanging(), QStringList({"INSERT INTO LOGGED VALUES (?)"}));
}
