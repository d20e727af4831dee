/*
 * These tests start real server processes over a temporary database and check what clients see
 * when sessions expire, many save at once, the server is told to stop, or the connection uses TLS.
 * Most calls go through DwSource, and its sign-in and renewal behaviour is part of what is tested.
 * The streaming test speaks HTTP directly, because it must pause in the middle of a reply. Results
 * are confirmed by counting or comparing rows, at times through a restarted server or a direct
 * database session.
 */
#include "DwServerProcess.h"
#include "LocalDatabase.h"
#include "RawConnection.h"
#include "core/data/RowStream.h"
#include "core/db/DatabaseError.h"
#include "core/wire/DwWire.h"
#include "online/DwClient.h"
#include "online/DwSource.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace orvane;

namespace {

class DwServerLifecycleTest : public ::testing::Test {
protected:
    DwServerLifecycleTest()
    {
        db.applySchema();
        // dw_load holds a single counter that clients compete for, and dw_note takes one row for
        // each save. Both use InnoDB because the tests rely on row locks and rollback.
        db.runSql(
            "create table dw_load (id int primary key, n int not null) engine=InnoDB;"
            "insert into dw_load values (1, 0);"
            "create table dw_note (id int primary key, client int, note varchar(40)) engine=InnoDB;");
    }

    // Builds a pending insert in memory; nothing is stored until the caller passes its changeLog()
    // to updateDelta or updateDeltas. The id is the primary key, so callers must not repeat one.
    RecordSet note(DwSource& dw, qint64 id, int client)
    {
        // The limit of 0 fetches the column layout without any rows, so the change log holds just
        // the appended one.
        RecordSet rows = dw.getDataSet("select * from dw_note limit 0");
        rows.append();
        rows.setValue(u"id", id);
        rows.setValue(u"client", qint64(client));
        rows.setValue(u"note", QStringLiteral("บันทึก %1").arg(id));
        rows.post();
        return rows;
    }

    // Lets the server's idle expiry (1 s, checked every second) pass.
    static void idle() { std::this_thread::sleep_for(std::chrono::milliseconds(2600)); }

    test::TestDatabase db{"dwlife"};
};

}  // namespace

TEST_F(DwServerLifecycleTest, expiredSessionIsRenewedWithTheDatabaseChosenByUse)
{
    test::TestDatabase other("dwlifeother");
    test::DwServerProcess server(db, {{"session_idle_seconds", 1}}, {},
                                 {{"databases", {db.name(), other.name()}}});
    DwSource dw(server.endpoint());
    // The database is switched through the ordinary query call, so the client has to notice the
    // statement and repeat the choice when it signs in again.
    dw.getDataSet(QStringLiteral("use `%1`").arg(QString::fromStdString(other.name())));
    idle();
    // This is the first call after the expiry, so the renewal happens inside it and must restore
    // the chosen database before the query runs.
    EXPECT_EQ(QString::fromStdString(other.name()), dw.sqlString("select database()"));
}

TEST_F(DwServerLifecycleTest, saveWhoseSessionExpiredFailsClearlyAndLeavesNothing)
{
    test::DwServerProcess server(db, {{"session_idle_seconds", 1}});
    DwSource dw(server.endpoint());
    try {
        // Declared inside the try block so that it is destroyed before the handler runs; the check
        // after the handler then sees the state left by the unwinding.
        Transaction transaction(dw);
        dw.updateDelta(note(dw, 1, 0).changeLog(), "select * from dw_note limit 0");
        idle();
        // The first note belonged to the expired session's transaction. Carrying on in a new
        // session would store note 2 without note 1, so the client has to report the loss.
        dw.updateDelta(note(dw, 2, 0).changeLog(), "select * from dw_note limit 0");
        transaction.commit();
        FAIL() << "the save went on in a new session";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(DwClient::kTransactionLostMessage, e.message());
    }
    EXPECT_FALSE(dw.inTransaction());
    // A count of 0 shows that the first note was rolled back with its session, and that the source
    // can be used again after the failure.
    EXPECT_EQ(0, dw.sqlInteger("select count(*) from dw_note"));
}

// A new session would go on without the save's named locks: the call after
// the expiry fails instead of signing in again silently; the next one signs in.
TEST_F(DwServerLifecycleTest, sessionThatExpiredWhileHoldingNamedLocksIsNotSilentlyRenewed)
{
    test::DwServerProcess server(db, {{"session_idle_seconds", 1}});
    DwSource dw(server.endpoint());
    // No transaction is open here, so the named locks alone must be enough to stop a silent
    // renewal.
    ASSERT_TRUE(dw.acquireLocks({QStringLiteral("orvane:test:a"), QStringLiteral("orvane:test:b")},
                                std::chrono::seconds(1)));
    idle();
    try {
        dw.getDataSet("select 1");
        FAIL() << "the session was renewed without its locks";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(DwClient::kLocksLostMessage, e.message());
    }
    EXPECT_EQ(1, dw.sqlInteger("select 1"));
}

TEST_F(DwServerLifecycleTest, thirtyTwoClientsAtOnceLoseNoUpdate)
{
    // A fixed number of saves per client, not a time window: on a loaded
    // machine the sign-ins alone can outlast any window.
    constexpr int kClients = 32;
    constexpr int kSavesEach = 4;
    // The limit of 40 leaves room for all 32 clients to hold a session at the same time, so a
    // refused sign-in is not an expected outcome.
    test::DwServerProcess server(db, {{"sessions", 40}});
    std::atomic<int> done{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        // The client number is captured by value because the loop goes on changing it while the
        // threads run. The shared counters are captured by reference and are atomic.
        clients.emplace_back([&, c] {
            try {
                DwSource dw(server.endpoint());
                for (int save = 0; save < kSavesEach; ++save) {
                    // Keys come from one shared series. If two clients were given the same number,
                    // the second note would break the primary key and count as a failure.
                    const qint64 key = dw.serialNumber(QStringLiteral("dw_note_id"));
                    Transaction transaction(dw);
                    // The row stays locked until the commit, which makes reading and adding one a
                    // single step. Without the lock, two clients could both read 5 and both write
                    // 6, losing an update.
                    RecordSet counter = dw.getDataSet("select * from dw_load where id=1 for update");
                    counter.edit();
                    counter.setValue(u"n", counter.value(u"n").toLongLong() + 1);
                    counter.post();
                    // The counter and the note are saved in the same transaction, so their totals
                    // must agree at the end.
                    dw.updateDeltas({{counter.changeLog(), "select * from dw_load where id=1"},
                                     {note(dw, key, c).changeLog(), "select * from dw_note limit 0"}});
                    transaction.commit();
                    ++done;
                }
            } catch (const std::exception& e) {
                // An exception that left the thread function would end the whole test program, so
                // it is counted and reported here.
                ++failures;
                ADD_FAILURE() << "client " << c << ": " << e.what();
            }
        });
    }
    for (auto& client : clients)
        client.join();
    EXPECT_EQ(0, failures.load());
    ASSERT_EQ(kClients * kSavesEach, done.load());
    DwSource dw(server.endpoint());
    // With 32 clients and 4 saves each, the counter and the number of notes must both be 128. A
    // lower counter would mean a lost update.
    EXPECT_EQ(done.load(), dw.sqlInteger("select n from dw_load where id=1"));
    EXPECT_EQ(done.load(), dw.sqlInteger("select count(*) from dw_note"));
    EXPECT_EQ(kClients, dw.sqlInteger("select count(distinct client) from dw_note"));
}

TEST_F(DwServerLifecycleTest, stopSignalEndsTheServerAndKeepsCommittedWork)
{
    {
        test::DwServerProcess server(db);
        DwSource dw(server.endpoint());
        dw.updateDelta(note(dw, 1, 0).changeLog(), "select * from dw_note limit 0");
        // The first note was saved outside any explicit transaction and is already committed. The
        // second is still open when the server stops, so it must disappear.
        dw.beginTransaction();
        dw.updateDelta(note(dw, 2, 0).changeLog(), "select * from dw_note limit 0");
        EXPECT_EQ(0, server.stop());
    }
    test::DwServerProcess restarted(db);
    DwSource dw(restarted.endpoint());
    EXPECT_EQ(1, dw.sqlInteger("select count(*) from dw_note"));
    // The count alone would not say which note survived; the id shows that it is the committed
    // one.
    EXPECT_EQ(1, dw.sqlInteger("select id from dw_note"));
}

// A restart must not cut a list being read: the stop refuses new
// connections at once, lets the result being written finish, then ends the
// server. The client holds its reading after the first bytes, so the server
// is still writing (the result is larger than the sockets' buffers) when
// the signal comes.
TEST_F(DwServerLifecycleTest, stopSignalLetsAResultBeingStreamedFinish)
{
    // The fixed order lets the streamed rows be compared one by one with a second run of the same
    // query.
    const std::string query =
        "select seq, concat('แถว ', seq, repeat('ก', 60)) as label from seq_1_to_100000 order by seq";
    test::DwServerProcess server(db);
    httplib::Client http("127.0.0.1", server.port());
    http.set_read_timeout(std::chrono::seconds(60));
    const auto signedIn = http.Post(dw::kSessionPath, test::DwServerProcess::signInBody(), dw::kJsonType);
    ASSERT_TRUE(signedIn);
    ASSERT_EQ(signedIn->status, 200) << signedIn->body;

    httplib::Request request;
    request.method = "POST";
    request.path = std::string(dw::kMethodPath) + "DW_GetDataSet";
    request.body = nlohmann::json{{"sql", query}}.dump();
    request.set_header("Content-Type", dw::kJsonType);
    request.set_header(dw::kSessionHeader,
                       nlohmann::json::parse(signedIn->body)["session"].get<std::string>());
    std::mutex mutex;
    std::condition_variable changed;
    bool reading = false;
    bool signalled = false;
    RowStreamReader rows;
    // The first call announces that data has arrived and then blocks the reading thread. signalled
    // stays true once set, so later calls pass straight through.
    request.content_receiver = [&](const char* data, std::size_t size, std::uint64_t, std::uint64_t) {
        {
            std::unique_lock lock(mutex);
            reading = true;
            changed.notify_all();
            changed.wait(lock, [&] { return signalled; });
        }
        rows.feed(data, size);
        return true;
    };
    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    bool answered = false;
    std::thread client([&] { answered = http.send(request, response, error); });
    {
        std::unique_lock lock(mutex);
        // Waiting on the flag and not on the bare notification means that a notice sent before
        // this point is not missed.
        changed.wait(lock, [&] { return reading; });
    }

    server.signalStop();
    bool refused = false;
    // The stop takes effect at some moment after the signal, so connecting is tried repeatedly.
    // With 20 ms after each accepted connection, 500 attempts allow about 10 seconds.
    for (int attempt = 0; attempt < 500 && !refused; ++attempt) {
        try {
            test::RawConnection late(server.port());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } catch (const std::runtime_error&) {
            refused = true;
        }
    }
    {
        // The reader must be released before the join below, or both threads would wait forever.
        // The assertions come after the join because returning early with a running thread would
        // end the program.
        std::lock_guard lock(mutex);
        signalled = true;
    }
    changed.notify_all();
    client.join();
    EXPECT_TRUE(refused) << "a new connection was taken after the stop signal";
    ASSERT_TRUE(answered) << httplib::to_string(error);
    ASSERT_EQ(rows.state(), RowStreamReader::State::Ended) << rows.failure();
    EXPECT_EQ(0, server.waitForExit());

    // The server has exited by now, so the expected rows are read directly from the database.
    MysqlSession session;
    session.open(test::mysqlParamsOf(db));
    const RecordSet expected = LocalSource(session).getDataSet(QString::fromStdString(query));
    const RecordSet streamed = rows.take();
    ASSERT_EQ(streamed.rowCount(), expected.rowCount());
    for (int r = 0; r < expected.rowCount(); ++r)
        for (int f = 0; f < expected.fieldCount(); ++f)
            ASSERT_EQ(streamed.valueAt(r, f), expected.valueAt(r, f)) << "row " << r << " field " << f;
}

TEST_F(DwServerLifecycleTest, servesOverTlsToAClientThatTrustsItsCertificate)
{
    QTemporaryDir dir;
    const QString cert = dir.filePath(QStringLiteral("dw.crt"));
    const QString key = dir.filePath(QStringLiteral("dw.key"));
    ASSERT_EQ(0, QProcess::execute(
                     QStringLiteral("openssl"),
                     {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                      "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert}));
    test::DwServerProcess server(db, {}, {{"certificate", cert.toStdString()}, {"key", key.toStdString()}});
    DwEndpoint endpoint = server.endpoint();
    endpoint.host = QStringLiteral("https://127.0.0.1");
    // A self-signed certificate is its own issuer, so the same file serves as the client's trust
    // anchor.
    endpoint.caFile = cert;
    DwSource dw(endpoint);
    EXPECT_EQ(QStringLiteral("ผ่าน TLS"), dw.echo(QStringLiteral("ผ่าน TLS")));
    // A result of many blocks streams through TLS whole.
    const RecordSet rows = dw.getDataSet("select seq, repeat('ก', 500) as wide from seq_1_to_5000");
    // Each label is 500 characters of three UTF-8 bytes, so the 5000 rows carry about 7.5 million
    // bytes of text.
    ASSERT_EQ(rows.rowCount(), 5000);
    EXPECT_EQ(rows.valueAt(4999, 0).toInt(), 5000);
    EXPECT_EQ(rows.valueAt(4999, 1).toString(), QString(500, QChar(0x0E01)));

    DwEndpoint untrusted = endpoint;
    // Without the CA file nothing vouches for the self-signed certificate, so the first call must
    // fail.
    untrusted.caFile.clear();
    DwSource stranger(untrusted);
    EXPECT_THROW(stranger.echo(QStringLiteral("x")), DatabaseError);

    // The server's own endpoint is used without the https prefix, and a server set up for TLS must
    // not answer such a plain request.
    DwEndpoint plain = server.endpoint();
    DwSource cleartext(plain);
    EXPECT_THROW(cleartext.echo(QStringLiteral("x")), DatabaseError);
}
