/*
 * Runs statements through LocalSource against a real server and checks the way in and the way
 * back: quoting, parameters and character set, then field types, nulls, errors and leftover
 * results. Tests create the tables they need and read them back through the same source, so
 * session settings and variables hold from one statement to the next. The lock test opens a second
 * session, because a named lock belongs to the connection that took it.
 */
#include "SourceFixture.h"

#include "core/data/ChangeLog.h"

#include <QDate>
#include <QDateTime>

#include <mysqld_error.h>

#include <limits>

using namespace orvane;
using orvane::test::SourceTest;

namespace {
class LocalSourceTest : public SourceTest {};
}  // namespace

TEST_F(LocalSourceTest, aQueryReturnsEveryRowWithItsFieldMetadata)
{
    source_.getDataSet(
        "create table item (icode varchar(7) primary key, name varchar(100), qty int, price double, "
        "cost decimal(12,2), made date, seen datetime)");
    source_.getDataSet(
        "insert into item values (\"1000001\", \"พาราเซตามอล\", 5, 0.5, 12.50, \"2024-02-29\", "
        "\"2024-02-29 08:05:09\"), (\"1000002\", null, null, null, null, null, null)");
    // The alias and the computed column are there for the metadata: icode and name must still
    // report their real table and column, while twice has no origin table.
    const RecordSet rs = source_.getDataSet("select i.*, i.qty * 2 as twice from item i order by icode");
    ASSERT_EQ(rs.rowCount(), 2);
    ASSERT_EQ(rs.fieldCount(), 8);
    EXPECT_TRUE(rs.field(0).key);
    EXPECT_EQ(rs.field(0).type, FieldType::String);
    EXPECT_EQ(rs.field(0).size, 7);
    EXPECT_EQ(rs.field(0).originTable, "item");
    EXPECT_EQ(rs.field(1).originColumn, "name");
    EXPECT_EQ(rs.field(2).type, FieldType::Int32);
    EXPECT_EQ(rs.field(3).type, FieldType::Double);
    EXPECT_EQ(rs.field(4).type, FieldType::Decimal);
    EXPECT_EQ(rs.field(4).scale, 2);
    EXPECT_EQ(rs.field(5).type, FieldType::Date);
    EXPECT_EQ(rs.field(6).type, FieldType::DateTime);
    EXPECT_TRUE(rs.field(7).originTable.isEmpty());

    EXPECT_EQ(rs.valueAt(0, 1).toString(), QString::fromUtf8("พาราเซตามอล"));
    EXPECT_EQ(rs.valueAt(0, 2).toLongLong(), 5);
    EXPECT_EQ(rs.valueAt(0, 3).toDouble(), 0.5);
    // A decimal arrives as text with its full scale, so the closing zero of 12.50 is kept; a
    // double would lose it.
    EXPECT_EQ(rs.valueAt(0, 4).toString(), "12.50");
    EXPECT_EQ(rs.valueAt(0, 5).toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(rs.valueAt(0, 6).toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(8, 5, 9)));
    EXPECT_EQ(rs.valueAt(0, 7).toLongLong(), 10);
    // Starts at 1 because icode is the key and filled in. The computed column is null as well,
    // since null times 2 is null.
    for (int f = 1; f < 8; ++f)
        EXPECT_TRUE(rs.isNullAt(1, f)) << f;
}

TEST_F(LocalSourceTest, aCaretPairInADoubleQuotedLiteralReachesTheServerAsADoubleQuote)
{
    EXPECT_EQ(source_.sqlString("select \"a^^b\""), "a\"b");
    // The check above could also pass if the pair were replaced in the result. Here the server
    // does the comparing, with char(34) as the double quote, so the literal must have been changed
    // before it was sent.
    EXPECT_EQ(source_.sqlInteger("select \"a^^b\" = concat(\"a\", char(34), \"b\")"), 1);
}

TEST_F(LocalSourceTest, aCommandWithLeadingBlanksAndLowerCaseIsExecutedAndReturnsNoFields)
{
    source_.getDataSet("create table cmd (id int primary key, v int)");
    source_.getDataSet("insert into cmd values (1, 1)");
    // The leading blanks and lower case must not make the statement pass for a query; the value
    // read afterwards shows that it ran.
    const RecordSet rs = source_.getDataSet("   update cmd set v=2 where id=1");
    EXPECT_FALSE(rs.hasFields());
    EXPECT_EQ(source_.sqlInteger("select v from cmd where id=1"), 2);
}

TEST_F(LocalSourceTest, aQueryThatGivesNoResultRunsAndReturnsAnEmptyRecordSet)
{
    // Neither set nor use yields a result, so an answer without fields is right and not an error.
    // The variable belongs to the session, and reading it back shows that the statement ran there.
    EXPECT_FALSE(source_.getDataSet("set @marker = 7").hasFields());
    EXPECT_EQ(source_.sqlInteger("select @marker"), 7);
    EXPECT_FALSE(
        source_.getDataSet(QString("use `%1`").arg(QString::fromStdString(db_->name()))).hasFields());
}

TEST_F(LocalSourceTest, parametersAreBoundOutsideLiteralsWithNullsAndDates)
{
    // Four values serve five columns, because the quoted question mark is text and takes none.
    // Were it counted, the values after the first would move one place and the last placeholder
    // would have none.
    const RecordSet rs = source_.getDataSet("select ? as a, \"?\" as b, ? as c, ? as d, ? as e",
                                            {QString::fromUtf8("ยา\"'"), QVariant(), QDate(2024, 1, 2), 3});
    EXPECT_EQ(rs.valueAt(0, 0).toString(), QString::fromUtf8("ยา\"'"));
    EXPECT_EQ(rs.valueAt(0, 1).toString(), "?");
    EXPECT_TRUE(rs.isNullAt(0, 2));
    EXPECT_EQ(rs.valueAt(0, 3).toString(), "2024-01-02");
    EXPECT_EQ(rs.valueAt(0, 4).toLongLong(), 3);
}

TEST_F(LocalSourceTest, aTracedQueryAddsExactlyOneMySqlLineOnTop)
{
    test::CollectedTrace trace;
    // A line already there shows that the new one goes in front of it and that the query adds just
    // one.
    trace.addLine("earlier line");
    source_.setTraceSink(&trace);
    source_.getDataSet("select \"x\" where 1=?", {1});
    ASSERT_EQ(trace.lines.size(), 2);
    EXPECT_TRUE(trace.lines.front().startsWith("MySQL:"));
    // The traced statement shows its double quotes as single ones and keeps the placeholder,
    // without the bound value.
    EXPECT_TRUE(trace.lines.front().endsWith(":select 'x' where 1=?"));
    // The time follows the six characters of MySQL: and takes 21. Its date has eight digits, so
    // the blank after it is at 6 + 8 = 14.
    EXPECT_EQ(trace.lines.front().mid(6, 21).size(), 21);  // yyyymmdd hh:nn:ss.zzz
    EXPECT_EQ(trace.lines.front()[14], ' ');
}

TEST_F(LocalSourceTest, aStatementErrorReachesTheCallerWithTheServersMessage)
{
    try {
        source_.getDataSet("select no_such_column from serial");
        FAIL();
    } catch (const DatabaseError& e) {
        // The caller gets the server's own error number and text, so it can tell one failure from
        // another.
        EXPECT_EQ(e.code(), ER_BAD_FIELD_ERROR);
        EXPECT_TRUE(e.message().contains("no_such_column")) << e.message().toStdString();
    }
}

TEST_F(LocalSourceTest, thaiTextRoundTripsAndAnUnencodableCharacterIsRefused)
{
    source_.getDataSet("create table t_thai (id int primary key, name varchar(80))");
    const QString thai = QString::fromUtf8("ยาแก้ไอน้ำดำ ๑๒๓ ฿");
    source_.getDataSet("insert into t_thai values (1, ?)", {thai});
    EXPECT_EQ(source_.sqlString("select name from t_thai where id=1"), thai);
    // Characters that the connection's character set cannot hold must raise an error and not be
    // stored as question marks. The count of 1 shows that no row was left behind.
    EXPECT_THROW(source_.getDataSet("insert into t_thai values (2, ?)", {QString::fromUtf8("日本")}),
                 DatabaseError);
    EXPECT_EQ(source_.sqlInteger("select count(*) from t_thai"), 1);
}

TEST_F(LocalSourceTest, zeroDatesReadAndWrittenThroughARecordSetStayUnchanged)
{
    // Clears the session's mode, since strict modes of the server can refuse zero dates.
    source_.getDataSet("set session sql_mode=\"\"");
    source_.getDataSet("create table t_zero (id int primary key, d date, dt datetime, note varchar(10))");
    source_.getDataSet("insert into t_zero values (1, \"0000-00-00\", \"0000-00-00 00:00:00\", \"a\")");
    RecordSet rs = source_.getDataSet("select * from t_zero");
    // QDate has no value for a zero date, so it is handed over as text. Turned into an invalid
    // date, it would be written back as null.
    EXPECT_EQ(rs.valueAt(0, 1).toString(), "0000-00-00");
    EXPECT_EQ(rs.valueAt(0, 2).toString(), "0000-00-00 00:00:00");

    // Changes the note alone, so the zero dates of row 1 must come through an update untouched.
    rs.edit();
    rs.setValue(3, QString("b"));
    rs.post();
    rs.append();
    rs.setValue(0, 2);
    // Copies the zero dates as read from row 0 into the appended row, which sends them through an
    // insert as well.
    rs.setValue(1, rs.valueAt(0, 1));
    rs.setValue(2, rs.valueAt(0, 2));
    rs.post();
    EXPECT_EQ(source_.updateDelta(rs.changeLog(), "select * from t_zero"), 0);
    // Joining with null gives null in MySQL, so the note left unset in row 2 needs ifnull, or its
    // whole line would be lost.
    EXPECT_EQ(
        source_.sqlList(
            "select concat(id, \" \", d, \" \", dt, \" \", ifnull(note, \"-\")) from t_zero order by id"),
        QStringList({"1 0000-00-00 0000-00-00 00:00:00 b", "2 0000-00-00 0000-00-00 00:00:00 -"}));
}

TEST_F(LocalSourceTest, namedLocksAreAllOrNone)
{
    // A second connection is needed to have a rival: a session can take a lock it already holds
    // again, so source_ alone would not be refused.
    MysqlSession other;
    other.open(test::mysqlParamsOf(*db_));
    LocalSource otherSource(other);
    ASSERT_TRUE(otherSource.acquireLocks({"stock:1:B"}, std::chrono::seconds(0)));

    // A is free and B is taken, so the call may get A before it fails on B. The next check asks
    // from the other session whether A was given back; is_free_lock answers 1 for a free lock.
    EXPECT_FALSE(source_.acquireLocks({"stock:1:A", "stock:1:B"}, std::chrono::seconds(0)));
    EXPECT_EQ(otherSource.sqlInteger("select is_free_lock(\"stock:1:A\")"), 1);

    otherSource.releaseLocks({"stock:1:B"});
    EXPECT_TRUE(source_.acquireLocks({"stock:1:A", "stock:1:B"}, std::chrono::seconds(1)));
    EXPECT_EQ(otherSource.sqlInteger("select is_free_lock(\"stock:1:B\")"), 0);
    source_.releaseLocks({"stock:1:A", "stock:1:B"});
    EXPECT_EQ(otherSource.sqlInteger("select is_free_lock(\"stock:1:B\")"), 1);
}

TEST_F(LocalSourceTest, everyColumnTypeIsReadIntoItsFieldType)
{
    source_.getDataSet(
        "create table t_types (a tinyint, b tinyint unsigned, c smallint, d mediumint, e int unsigned, "
        "f bigint, g bigint unsigned, h float, i double, j decimal(8,3), k char(3), l varchar(9), m text, "
        "n blob, o varbinary(4), p date, q time, r datetime(3), s timestamp null, t year, u bit(1), "
        "v enum('x','y'))");
    // Many values sit at the edge of their type, such as -128 and 255 for the two tinyints, so a
    // type read too narrow or with the wrong sign changes the value.
    source_.getDataSet(
        "insert into t_types values (-128, 255, -32768, 8388607, 4294967295, -9223372036854775808, "
        "18446744073709551615, 1.5, 0.1, -12345.678, \"กขค\", \"ไทย\", \"ข้อความ\", x\"00FF\", x\"0102\", "
        "\"2024-02-29\", \"-838:59:59\", \"2024-02-29 23:59:59.123\", \"2024-03-01 00:00:00\", 2024, 1, "
        "\"y\")");
    const RecordSet rs = source_.getDataSet("select * from t_types");
    // Listed in column order, one entry for each column. Float widens to Double, mediumint to
    // Int32, year is a UInt16, bit(1) a Boolean and enum a String. Time stays text, since
    // -838:59:59 lies outside what a QTime can hold.
    const struct {
        FieldType type;
        QVariant value;
    } expected[] = {
        {FieldType::Int8, qint64(-128)},
        {FieldType::UInt8, quint64(255)},
        {FieldType::Int16, qint64(-32768)},
        {FieldType::Int32, qint64(8388607)},
        {FieldType::UInt32, quint64(4294967295u)},
        {FieldType::Int64, qint64(std::numeric_limits<qint64>::min())},
        {FieldType::UInt64, quint64(18446744073709551615ull)},
        {FieldType::Double, 1.5},
        {FieldType::Double, 0.1},
        {FieldType::Decimal, QString("-12345.678")},
        {FieldType::String, QString::fromUtf8("กขค")},
        {FieldType::String, QString::fromUtf8("ไทย")},
        {FieldType::Text, QString::fromUtf8("ข้อความ")},
        {FieldType::Binary, QByteArray("\x00\xff", 2)},
        {FieldType::Binary, QByteArray("\x01\x02", 2)},
        {FieldType::Date, QDate(2024, 2, 29)},
        {FieldType::Time, QString("-838:59:59")},
        {FieldType::DateTime, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 123))},
        {FieldType::DateTime, QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
        {FieldType::UInt16, quint64(2024)},
        {FieldType::Boolean, true},
        {FieldType::String, QString("y")},
    };
    // Has to hold before the loop, which uses the field index on the expected array too.
    ASSERT_EQ(rs.fieldCount(), int(std::size(expected)));
    for (int f = 0; f < rs.fieldCount(); ++f) {
        EXPECT_EQ(rs.field(f).type, expected[f].type) << rs.field(f).name.toStdString();
        EXPECT_EQ(rs.valueAt(0, f), expected[f].value) << rs.field(f).name.toStdString();
    }
    // The size of a decimal(8,3) is its 8 digits and not the width of the text, which is 10 for
    // -12345.678.
    EXPECT_EQ(rs.field(9).size, 8);
    EXPECT_EQ(rs.field(9).scale, 3);
    // Counted in characters and not in bytes, which would be more for Thai text in UTF-8.
    EXPECT_EQ(rs.field(11).size, 9);
}

TEST_F(LocalSourceTest, aStoredProcedureResultLeavesTheConnectionUsable)
{
    // A call sends a final status after its rows. Unless that is read as well, MySQL refuses the
    // next statement as out of sync, which is what the query after the call would show.
    source_.getDataSet("create procedure two_rows() select 1 as a union all select 2");
    EXPECT_EQ(source_.getDataSet("call two_rows()").rowCount(), 2);
    EXPECT_EQ(source_.sqlInteger("select 3"), 3);
}

TEST_F(LocalSourceTest, theEventPumpRunsBeforeEachStatement)
{
    int pumped = 0;
    // Two statements give a count of 2: the pump runs once for each, also when the statement goes
    // through sqlString instead of getDataSet.
    source_.setEventPump([&] { ++pumped; });
    source_.getDataSet("select 1");
    source_.sqlString("select 2");
    EXPECT_EQ(pumped, 2);
}
