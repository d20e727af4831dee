/*
 * Runs a client, DwSource, against a live server process and checks what comes back: rows, types,
 * errors, counters, locks, trace lines and audit records. The fixture starts one server over a
 * small test database with a second database beside it, and its tests share both, so a row changed
 * by one test is there for the next. Tests open sessions of their own from the server's endpoint,
 * mostly as local objects that end with the test. Expected values come from the seeded rows, from
 * MySQL's own error codes, or from a LocalSource that reads the same database directly. Tests that
 * need another setting copy the endpoint and change its wire version or port, and the one that
 * kills a server starts its own.
 */
#include "DwServerProcess.h"
#include "LocalDatabase.h"
#include "core/db/DatabaseError.h"
#include "core/db/TraceSink.h"
#include "core/source/LocalSource.h"
#include "online/DwClient.h"
#include "online/DwSource.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <thread>

using namespace orvane;

namespace {

// A loopback port that nothing listens on.
int closedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The address was zeroed, so its port is 0 and the kernel picks a free one; getsockname below
    // is how the chosen number becomes known.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    // The socket was bound but never put into listening, and closing it gives the port back, so a
    // connection there finds nobody. The number has to be read before this call.
    close(fd);
    return ntohs(address.sin_port);
}

// Collects trace lines newest first: prepend puts the latest at index 0, so a test can look at
// lines[0] after a read without counting what came before.
struct Lines : TraceSink {
    QStringList lines;
    void addLine(const QString& line) override { lines.prepend(line); }
};

// One set of databases and one server serve the whole suite, because starting them for each test
// would be slow. Tests therefore see each other's changes to dw_item: the price of row 1 and the
// quantity of row 2 change, and a row 3 appears. A new test should use ids and counter names of
// its own.
class DwSourceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db_ = new test::TestDatabase("dw");
        db_->applySchema();
        // Row 1 has every column filled and a Thai name; row 2 leaves price and received null.
        // Tests that filter on received rely on row 1 being the only one with a date.
        db_->runSql(
            "create table dw_item (id int primary key, name varchar(60), qty int, price double, "
            "received date) engine=InnoDB;"
            "insert into dw_item values (1,'พาราเซตามอล "
            "500',10,1.25,'2024-01-31'),(2,'Amoxicillin',5,NULL,NULL);");
        other_ = new test::TestDatabase("dwother");
        // Both databases must exist before the server starts, since their names go into its list
        // of databases. The rows setting of 1000 is the limit that the row limit tests work
        // against, so changing it means changing their queries too.
        server_ = new test::DwServerProcess(*db_, {{"rows", 1000}, {"sessions", 40}}, {},
                                            {{"databases", {db_->name(), other_->name()}}});
    }
    static void TearDownTestSuite()
    {
        // The server goes first, while the databases it was started on still exist.
        delete server_;
        delete other_;
        delete db_;
    }

    static test::TestDatabase* db_;
    static test::TestDatabase* other_;
    static test::DwServerProcess* server_;
};

// Static members need a definition outside the class; they stay null until SetUpTestSuite fills
// them.
test::TestDatabase* DwSourceTest::db_ = nullptr;
test::TestDatabase* DwSourceTest::other_ = nullptr;
test::DwServerProcess* DwSourceTest::server_ = nullptr;

}  // namespace

TEST_F(DwSourceTest, queryWithBoundValuesReturnsRowsFieldsAndKeyFlags)
{
    DwSource dw(server_->endpoint());
    // The statement mixes a bound Thai prefix with a literal in double quotes, so both the
    // parameter and the quotes have to arrive intact. Only row 1 starts with the prefix, and no
    // row is named x, hence one row.
    const RecordSet rows = dw.getDataSet("select * from dw_item where name like ? or name=\"x\" order by id",
                                         {QStringLiteral("พารา%")});
    ASSERT_EQ(1, rows.rowCount());
    // The flag comes from id being the primary key of the table.
    EXPECT_TRUE(rows.field(rows.fieldIndex(u"id")).key);
    EXPECT_EQ(QStringLiteral("พาราเซตามอล 500"), rows.value(u"name").toString());
    EXPECT_EQ(QDate(2024, 1, 31), rows.value(u"received").toDate());

    // No row has a negative id. An empty result must still describe its two columns, or a caller
    // could not tell it from a command, which has no fields at all.
    const RecordSet none = dw.getDataSet("select id, name from dw_item where id=?", {qint64(-1)});
    EXPECT_EQ(0, none.rowCount());
    EXPECT_EQ(2, none.fieldCount());
}

TEST_F(DwSourceTest, typedValuesTravelAsTheirTypes)
{
    DwSource dw(server_->endpoint());
    // Each placeholder tests one type: a date equal to 2024-01-31, a date and time of midnight on
    // 1 February that is later than it, the number 1.5 above 0, and a null that satisfies "is
    // null". If one of them arrived as something else that fails its condition, the count would
    // drop from 1 to 0.
    const RecordSet rows =
        dw.getDataSet("select count(*) from dw_item where received=? and received<? and ?>0 and ? is null",
                      {QDate(2024, 1, 31), QDateTime(QDate(2024, 2, 1), QTime(0, 0)), 1.5, QVariant()});
    EXPECT_EQ(1, rows.asInteger(0));
}

TEST_F(DwSourceTest, valueThatLooksLikeSqlStaysAValue)
{
    DwSource dw(server_->endpoint());
    // Pasted into the text between quotes this would read name='x' or '1'='1', which is true for
    // every row. Bound as a value it is compared as a whole with each name and matches none.
    const QString hostile = QStringLiteral("x' or '1'='1");
    EXPECT_EQ(0, dw.getDataSet("select id from dw_item where name=?", {hostile}).rowCount());
}

TEST_F(DwSourceTest, changeLogAppliedThroughTheServerIsAuditedWithTheAccount)
{
    DwSource dw(server_->endpoint());
    // The record set starts with the single row 2. Each edit or append counts only once post is
    // called, and the change log then holds one modified and one inserted row.
    RecordSet rows = dw.getDataSet("select * from dw_item where id=2");
    rows.edit();
    rows.setValue(u"qty", qint64(7));
    rows.post();
    rows.append();
    rows.setValue(u"id", qint64(3));
    rows.setValue(u"name", QStringLiteral("ยาใหม่"));
    rows.setValue(u"qty", qint64(1));
    rows.post();
    // The select sent with the change log is the one the rows were read with, and it is also the
    // text the audit line below shows next to the counts.
    EXPECT_EQ(0, dw.updateDelta(rows.changeLog(), "select * from dw_item where id=2"));

    // Read back with fresh queries, so the values come from the database and not from the edited
    // record set: quantity 5 has become 7 and row 3 exists.
    EXPECT_EQ(7, dw.sqlInteger("select qty from dw_item where id=2"));
    EXPECT_EQ(QStringLiteral("ยาใหม่"), dw.sqlString("select name from dw_item where id=?", {qint64(3)}));
    // The log must name the account, the method and the counts of changed rows, yet must not
    // contain the account's password.
    const QString audit = server_->auditLog();
    EXPECT_TRUE(audit.contains(QStringLiteral("unit01")));
    EXPECT_TRUE(audit.contains(QStringLiteral(
        "DW_UpdateDelta\tselect * from dw_item where id=2 [inserted 1, modified 1, deleted 0]")));
    EXPECT_FALSE(audit.contains(QString::fromUtf8(test::DwServerProcess::kPassword)));
}

TEST_F(DwSourceTest, commandRunsAndReturnsNoFields)
{
    DwSource dw(server_->endpoint());
    // An update goes through the same call as a select. The leading spaces check that the kind of
    // statement is not judged by its very first character.
    const RecordSet result = dw.getDataSet("  update dw_item set price=? where id=1", {2.5});
    // Having no fields marks a command; a select without rows would still have them.
    EXPECT_FALSE(result.hasFields());
    EXPECT_DOUBLE_EQ(2.5, dw.sqlData("select price from dw_item where id=1").toDouble());
    EXPECT_TRUE(server_->auditLog().contains(QStringLiteral("update dw_item set price=? where id=1")));
}

TEST_F(DwSourceTest, serverErrorCarriesTheDatabaseMessage)
{
    DwSource dw(server_->endpoint());
    try {
        dw.getDataSet("select nosuchcolumn from dw_item");
        // FAIL returns from the test and throws nothing, so the handler below cannot swallow it.
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("nosuchcolumn"))) << e.message().toStdString();
        // 1054 is MySQL's code for an unknown column. It must reach the client unchanged, so that
        // callers can branch on the code without reading the message.
        EXPECT_EQ(1054, e.code());
    }
}

// Narrow rows pass the limit within the first block the server reads; wide
// ones after several blocks have gone out, when only an error frame can
// tell the client.
TEST_F(DwSourceTest, resultOverTheRowLimitIsAnErrorNotAShortResult)
{
    DwSource dw(server_->endpoint());
    // Exactly 1000 rows is still allowed; the queries below ask for one more. The seq_1_to_N
    // tables come from MariaDB's sequence engine and hold the numbers 1 to N, so nothing has to be
    // filled in first.
    EXPECT_EQ(1000, dw.getDataSet("select seq from seq_1_to_1000").rowCount());
    // Both queries give 1001 rows, but the second adds 1000 characters to each, about a megabyte
    // in all, so that the limit is met only after data has been sent.
    for (const char* query :
         {"select seq from seq_1_to_1001", "select seq, repeat('x', 1000) as wide from seq_1_to_1001"}) {
        try {
            dw.getDataSet(query);
            ADD_FAILURE() << "no error: " << query;
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("1000"))) << e.message().toStdString();
        }
        // A read on the same session shows that nothing of the failed result is left in the
        // stream; leftover bytes would be taken for the answer to this request.
        EXPECT_EQ(dw.getDataSet("select 7").asInteger(0), 7) << "after " << query;
    }
}

// The database fails on row 900, after more than one block of rows went
// out in version 3: every version reports the database's own error, and
// the session goes on.
TEST_F(DwSourceTest, aDatabaseErrorAfterTheFirstRowsIsAnErrorNotAShortResult)
{
    // For seq below 900 the if returns the number itself. At 900 the subquery yields two rows, 900
    // and 901, where one value is wanted, and the database stops with an error. By then 899 rows
    // of some 500 characters, about 450,000 in all, have been produced.
    const QString query = QStringLiteral(
        "select seq, repeat('x', 500) as wide, if(seq < 900, seq, (select seq union select seq + 1)) as v "
        "from seq_1_to_1000");
    for (const int wire : {1, 2, 3, 4}) {
        // The endpoint is a copy, so setting the version here does not touch the shared server's
        // own.
        DwEndpoint endpoint = server_->endpoint();
        endpoint.wireVersion = wire;
        DwSource dw(endpoint);
        try {
            dw.getDataSet(query);
            ADD_FAILURE() << "no error, wire " << wire;
        } catch (const DatabaseError& e) {
            // 1242 is MySQL's code for a subquery that returns more than one row. It must be the
            // same in each version, whether or not rows had already left the server.
            EXPECT_EQ(e.code(), 1242) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("more than 1 row"))) << e.message().toStdString();
        }
        EXPECT_EQ(dw.getDataSet("select 7").asInteger(0), 7) << "wire " << wire;
    }
}

// A server that dies while rows are on their way leaves an error, never
// the rows that had come.
TEST_F(DwSourceTest, aStreamCutByTheServersEndIsAnError)
{
    // This test kills its server, so it must not use the shared one. The limit is set to ten
    // million, the exact size of the query's result, so the row limit cannot be what ends the
    // read.
    test::DwServerProcess server(*db_, {{"rows", 10000000}});
    bool refused = false;
    // The read blocks until the stream ends, so it runs on its own thread while this one kills the
    // server. The endpoint is copied into the thread; refused is shared by reference, and is read
    // only after join.
    std::thread client([&, endpoint = server.endpoint()] {
        DwSource dw(endpoint);
        try {
            // 10,000 times 1,000 gives ten million rows of over 1000 characters each, around ten
            // gigabytes. That is far more than can arrive in the half second before the kill.
            dw.getDataSet("select a.seq, repeat('x', 1000) from seq_1_to_10000 a, seq_1_to_1000 b");
        } catch (const DatabaseError&) {
            refused = true;
        }
    });
    // Gives the client time to sign in and begin receiving. The kill has to come before join,
    // because join waits for a read that is meant to be broken off.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    server.kill();
    client.join();
    EXPECT_TRUE(refused);
}

TEST_F(DwSourceTest, wrongPasswordAndUnknownAccountAreRefused)
{
    // One pair has a known account with a wrong password, the other an account the server does not
    // know. Both must end in the same word, refused.
    for (const auto& [user, password] : {std::pair{"unit01", "wrong"}, std::pair{"nobody", "s3cret"}}) {
        // Constructed outside the try block: creating the source must not throw, because the
        // refusal is expected from the first request.
        DwSource dw(server_->endpoint(user, password));
        try {
            dw.getDataSet("select 1");
            FAIL() << "signed in as " << user;
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("refused"))) << e.message().toStdString();
        }
    }
}

TEST_F(DwSourceTest, unreachableServerIsReportedOnTheFirstRequest)
{
    const int port = closedPort();
    DwEndpoint endpoint = server_->endpoint();
    endpoint.port = port;
    DwSource dw(endpoint);
    // Construction alone opens no connection, so a bad address goes unnoticed until a request is
    // made.
    EXPECT_FALSE(dw.isConnected());
    try {
        dw.getDataSet("select 1");
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        // The message has to name the port, which is what somebody with a mistyped setting needs
        // to see.
        EXPECT_TRUE(e.message().contains(QString::number(port))) << e.message().toStdString();
    }
}

TEST_F(DwSourceTest, countersAreUniqueAcrossConcurrentClients)
{
    constexpr int kClients = 8;
    constexpr int kDraws = 15;
    // Sized before the threads start, so the outer vector never moves and each thread appends to
    // its own inner vector without a lock.
    std::vector<std::vector<qint64>> keys(kClients);
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
        // The index is captured by value because the loop goes on changing c while the threads
        // run.
        threads.emplace_back([&, c] {
            DwSource dw(server_->endpoint());
            for (int i = 0; i < kDraws; ++i)
                keys[c].push_back(dw.serialNumber(QStringLiteral("dw_test_id")));
            // Five keys drawn in one call are mixed with single draws from other clients, so a
            // block must not overlap with keys handed out one at a time.
            for (qint64 key : dw.serialNumbers(QStringLiteral("dw_test_id"), 5))
                keys[c].push_back(key);
        });
    }
    for (auto& t : threads)
        t.join();
    std::set<qint64> all;
    for (const auto& list : keys)
        all.insert(list.begin(), list.end());
    // 8 clients times 15 single keys plus 5 in a block make 160. A set of 160 different keys whose
    // lowest is 1 and highest 160 has neither duplicates nor gaps.
    const int total = kClients * (kDraws + 5);
    EXPECT_EQ(std::size_t(total), all.size());
    EXPECT_EQ(1, *all.begin());
    EXPECT_EQ(total, *all.rbegin());
    DwSource dw(server_->endpoint());
    // Peeking shows the key that would come next, 161 here, and a counter nobody has used would
    // start at 1.
    EXPECT_EQ(total + 1, dw.peekSerialNumber(QStringLiteral("dw_test_id")));
    EXPECT_EQ(1, dw.peekSerialNumber(QStringLiteral("no_such_counter")));
}

TEST_F(DwSourceTest, useHoldsWithinASessionAndDoesNotLeakToAnother)
{
    const test::TestDatabase& other = *other_;
    DwSource first(server_->endpoint());
    DwSource second(server_->endpoint());
    // Changes the current database of this session alone. The checks ask both the database itself
    // and the client's databaseName, since the client has to notice a change made through plain
    // SQL.
    first.getDataSet(QStringLiteral("use ") + QString::fromStdString(other.name()));
    EXPECT_EQ(QString::fromStdString(other.name()), first.sqlString("select database()"));
    EXPECT_EQ(QString::fromStdString(other.name()), first.databaseName());
    // The second session was opened before the change and must still be on the server's first
    // database.
    EXPECT_EQ(QString::fromStdString(db_->name()), second.sqlString("select database()"));
    second.setDatabase(QString::fromStdString(other.name()));
    EXPECT_EQ(QString::fromStdString(other.name()), second.databaseName());
}

// A signed-in unit sends its own SQL: `use` and DW_SetDBName reach only the
// databases the server's configuration lists, however the statement is
// written.
TEST_F(DwSourceTest, useReachesOnlyTheConfiguredDatabases)
{
    DwSource dw(server_->endpoint());
    for (const char* sql :
         {"use mysql", "USE `mysql`;", "/* x */ use mysql", "/*!use mysql*/", "use  mysql  ;"})
        EXPECT_THROW(dw.getDataSet(QString::fromLatin1(sql)), DatabaseError) << sql;
    EXPECT_THROW(dw.setDatabase(QStringLiteral("mysql")), DatabaseError);
    EXPECT_TRUE(
        server_->auditLog().contains(QStringLiteral("/* x */ use mysql")));  // the attempt is on record
    // None of the refused attempts may have moved the session.
    EXPECT_EQ(QString::fromStdString(db_->name()), dw.databaseName());
    // An allowed database is reached even behind a line comment. Its apostrophe must not be read
    // as the start of a string, which would hide the statement on the next line.
    dw.getDataSet(QStringLiteral("-- the unit's own\nuse `%1`").arg(QString::fromStdString(other_->name())));
    EXPECT_EQ(QString::fromStdString(other_->name()), dw.databaseName());
}

TEST_F(DwSourceTest, failedSaveInsideATransactionLeavesNothing)
{
    DwSource dw(server_->endpoint());
    // limit 0 returns the columns without rows, which gives an empty record set to append to.
    RecordSet header = dw.getDataSet("select * from dw_item limit 0");
    header.append();
    header.setValue(u"id", qint64(50));
    header.setValue(u"name", QStringLiteral("header"));
    header.post();
    RecordSet duplicate = dw.getDataSet("select * from dw_item limit 0");
    duplicate.append();
    duplicate.setValue(u"id", qint64(1));  // taken
    duplicate.post();
    {
        // The block ends without a commit, so the header saved first must vanish along with the
        // failed second save. Row 50 would otherwise remain as a header without its lines.
        Transaction transaction(dw);
        EXPECT_EQ(0, dw.updateDelta(header.changeLog(), "select * from dw_item limit 0"));
        EXPECT_THROW(dw.updateDelta(duplicate.changeLog(), "select * from dw_item limit 0"), DatabaseError);
    }
    EXPECT_FALSE(dw.inTransaction());
    EXPECT_EQ(0, dw.sqlInteger("select count(*) from dw_item where id=50"));

    // The same two change logs in a single call, this time with no transaction opened by the
    // caller. The second fails on id 1, which is taken, and the first must be undone with it.
    EXPECT_THROW(dw.updateDeltas({{header.changeLog(), "select * from dw_item limit 0"},
                                  {duplicate.changeLog(), "select * from dw_item limit 0"}}),
                 DatabaseError);
    EXPECT_EQ(0, dw.sqlInteger("select count(*) from dw_item where id=50"));
}

TEST_F(DwSourceTest, namedLocksAreHeldPerSessionAndEndWithIt)
{
    const QStringList names{QStringLiteral("orvane:test:1:A"), QStringLiteral("orvane:test:1:B")};
    DwSource other(server_->endpoint());
    {
        // The inner block bounds the holder's life: its locks are never released explicitly and
        // end with the session.
        DwSource holder(server_->endpoint());
        ASSERT_TRUE(holder.acquireLocks(names, std::chrono::seconds(1)));
        // Asking for one of the two names with no waiting time fails at once and returns false; it
        // does not throw.
        EXPECT_FALSE(other.acquireLocks({names[1]}, std::chrono::seconds(0)));
    }
    // Up to five seconds of waiting are allowed, so the locks need not be free at the very moment
    // the holder's destructor returns.
    EXPECT_TRUE(other.acquireLocks(names, std::chrono::seconds(5)));
    other.releaseLocks(names);
}

TEST_F(DwSourceTest, traceLinesOfAPlainAndOfATracedRead)
{
    DwSource dw(server_->endpoint());
    Lines trace;
    dw.setTraceSink(&trace);
    // The spaces around the statement must be gone from the trace line, as the pattern is anchored
    // at both ends.
    dw.getDataSet("  select 1 ");
    ASSERT_EQ(1, trace.lines.size());
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral(R"(^\[DW\]:\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} : select 1$)"))
            .match(trace.lines[0])
            .hasMatch())
        << trace.lines[0].toStdString();
    // A traced read adds two lines, which makes three in all. With the newest first, index 0 is
    // its [DW] line, index 1 the line with the compact date, and index 2 the line of the plain
    // read.
    dw.getDataSetTraced("select 2");
    ASSERT_EQ(3, trace.lines.size());
    EXPECT_TRUE(trace.lines[0].startsWith(QStringLiteral("[DW]:")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d{8} \d\d:\d\d:\d\d\.\d{3}:select 2$)"))
                    .match(trace.lines[1])
                    .hasMatch())
        << trace.lines[1].toStdString();
}

TEST_F(DwSourceTest, dateReadAndTheOtherServerMethods)
{
    DwSource dw(server_->endpoint());
    EXPECT_EQ(QDate(2024, 1, 31), dw.sqlDate("select received from dw_item where id=1").date());
    // Without a row the result is still a valid date and time, so callers cannot use isValid to
    // learn whether anything was found.
    EXPECT_TRUE(dw.sqlDate("select received from dw_item where id=-1").isValid());
    EXPECT_EQ(QStringLiteral("สวัสดี"), dw.echo(QStringLiteral("สวัสดี")));
    // Written straight into the database, past the server, so the value read below can only come
    // from the table.
    db_->runSql("insert into sys_var (sys_name, sys_value) values ('dw_test_var','42')");
    EXPECT_EQ(QStringLiteral("42"), dw.hosVariable(QStringLiteral("dw_test_var")));
}

// Every wire version gives the rows the local server gives: every column
// type, Thai and other text, nulls, extremes, in one block or in many.
// Several statements in one call (wire 4) or one call each (before): each
// result as the statement alone gives it, in order; the first failure is
// the database's error and the session goes on.
TEST_F(DwSourceTest, severalStatementsGiveWhatEachGivesAlone)
{
    // The reference results come over a direct database connection. Rows changed by earlier tests
    // do no harm, because both sides read the same current state.
    MysqlSession session;
    session.open(test::mysqlParamsOf(*db_));
    LocalSource local(session);
    // Four different shapes: several rows, bound values, a result with columns but no rows, and a
    // command without a result set. The last two must not be mixed up or shift the results after
    // them.
    const std::vector<SqlStatement> statements{
        {QStringLiteral("select * from dw_item order by id"), {}},
        {QStringLiteral("select id, name from dw_item where id=? or name=?"),
         {qint64(2), QStringLiteral("พาราเซตามอล 500")}},
        {QStringLiteral("select id from dw_item where id<0"), {}},
        {QStringLiteral("do 1"), {}},
    };
    for (const int wire : {3, 4}) {
        DwEndpoint endpoint = server_->endpoint();
        endpoint.wireVersion = wire;
        DwSource dw(endpoint);
        const std::vector<RecordSet> sets = dw.getDataSets(statements);
        // Stops here if a result is missing, since the loop indexes both lists by the same number.
        ASSERT_EQ(sets.size(), statements.size());
        for (std::size_t i = 0; i < statements.size(); ++i) {
            const RecordSet expected = local.getDataSet(statements[i].sql, statements[i].params);
            EXPECT_EQ(sets[i].fields(), expected.fields()) << "wire " << wire << " statement " << i;
            ASSERT_EQ(sets[i].rowCount(), expected.rowCount()) << "wire " << wire << " statement " << i;
            for (int r = 0; r < expected.rowCount(); ++r)
                for (int f = 0; f < expected.fieldCount(); ++f)
                    EXPECT_EQ(sets[i].valueAt(r, f), expected.valueAt(r, f)) << "wire " << wire;
            EXPECT_EQ(sets[i].position(), expected.position());
        }
        try {
            // The first statement succeeds and the second fails, so the call as a whole throws and
            // the good result is not handed over.
            dw.getDataSets(
                {{QStringLiteral("select 1"), {}}, {QStringLiteral("select nosuchcolumn from dw_item"), {}}});
            ADD_FAILURE() << "no error, wire " << wire;
        } catch (const DatabaseError& e) {
            EXPECT_EQ(1054, e.code()) << e.message().toStdString();
        }
        EXPECT_EQ(dw.getDataSet("select 7").asInteger(0), 7) << "wire " << wire;
    }
    // The statement that is not a plain read is audited under the one call.
    EXPECT_TRUE(server_->auditLog().contains(QStringLiteral("DW_GetDataSets\tdo 1")));
}

// Held whole until the last has run, a call's results keep to the row limit
// together.
TEST_F(DwSourceTest, statementsOfOneCallKeepToTheRowLimitTogether)
{
    DwSource dw(server_->endpoint());
    const SqlStatement sixHundred{QStringLiteral("select seq from seq_1_to_600"), {}};
    // 600 and 400 rows make exactly 1000 and pass. Twice 600 makes 1200 and must fail, although
    // each statement alone is under the limit.
    EXPECT_EQ(
        dw.getDataSets({sixHundred, {QStringLiteral("select seq from seq_1_to_400"), {}}})[1].rowCount(),
        400);
    try {
        dw.getDataSets({sixHundred, sixHundred});
        ADD_FAILURE() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("1000"))) << e.message().toStdString();
    }
}

TEST_F(DwSourceTest, everyWireVersionGivesWhatTheLocalServerGives)
{
    // Row 1 holds lower and upper extremes, microseconds and a zero byte in the blob; row 2 is
    // null throughout except for its key; row 3 has zeros, empty values and 3000 Thai letters.
    // Such a letter takes one byte in tis620 but three in UTF-8, so lengths counted in the wrong
    // unit would show.
    db_->runSql(
        "create table dw_types (id int primary key, tiny tinyint, small smallint unsigned, big bigint, "
        "ratio double, price decimal(12,2), name varchar(60), note text, received date, spent time(6), "
        "stamp datetime(6), active tinyint(1), photo blob) engine=InnoDB default charset=tis620;"
        "insert into dw_types values "
        "(1, -128, 65535, -9223372036854775808, 1.5e300, -12.50, 'พาราเซตามอล 500 มก.', "
        "'หมายเหตุ\\nบรรทัดสอง', '2024-02-29', '-838:59:59.5', '2024-01-15 08:05:09.000001', 1, x'00ff'), "
        "(2, null, null, null, null, null, null, null, null, null, null, null, null), "
        "(3, 127, 0, 9223372036854775807, 0, 0, '', repeat('ก', 3000), '1000-01-01', '00:00:00', "
        "'9999-12-31 23:59:59.999999', 0, '');");
    MysqlSession session;
    session.open(test::mysqlParamsOf(*db_));
    LocalSource local(session);
    for (const int wire : {1, 2, 3}) {
        DwEndpoint endpoint = server_->endpoint();
        endpoint.wireVersion = wire;
        DwSource dw(endpoint);
        // The second query pairs the 3 rows with 333 numbers, which gives 999 rows, just under the
        // server's limit of 1000. A fourth row in dw_types would push it over.
        for (const char* query : {"select * from dw_types order by id",
                                  "select t.*, s.seq from dw_types t, seq_1_to_333 s order by s.seq, t.id"}) {
            // Read anew for each version, because the save at the end of the loop changes the name
            // in row 2.
            const RecordSet expected = local.getDataSet(query);
            const RecordSet rows = dw.getDataSet(query);
            EXPECT_EQ(rows.fields(), expected.fields()) << "wire " << wire;
            // The counts must agree before the cells are compared, or the loop would reach past
            // the shorter result.
            ASSERT_EQ(rows.rowCount(), expected.rowCount()) << "wire " << wire;
            for (int r = 0; r < expected.rowCount(); ++r) {
                for (int f = 0; f < expected.fieldCount(); ++f)
                    ASSERT_EQ(rows.valueAt(r, f), expected.valueAt(r, f))
                        << "wire " << wire << " row " << r << " " << expected.field(f).name.toStdString();
            }
            EXPECT_EQ(rows.position(), 0);
        }
        // Saving through a session of any version still works.
        RecordSet edited = dw.getDataSet("select id, name from dw_types where id=2");
        edited.edit();
        edited.setValue(u"name", QStringLiteral("wire %1").arg(wire));
        edited.post();
        EXPECT_EQ(dw.updateDelta(edited.changeLog(), "select id, name from dw_types"), 0);
        // Checked over the direct connection, so the saved name is known to be in the database. It
        // carries the version number, so a value left by the previous round cannot pass.
        EXPECT_EQ(local.sqlString(QStringLiteral("select name from dw_types where id=2")),
                  QStringLiteral("wire %1").arg(wire));
    }
}
