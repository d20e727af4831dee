// Clients that connect and then stall — silent, trickling their headers or
// body a byte at a time, or opening connection after connection — must not
// keep orvane-dw from answering everyone else: their connections wait
// without a worker, end at their deadlines, and are capped per address.
#include "DwServerProcess.h"
#include "RawConnection.h"
#include "core/data/RowStream.h"
#include "core/db/DatabaseError.h"
#include "core/wire/DwWire.h"
#include "online/DwSource.h"

#include <gtest/gtest.h>

#include <QThread>

#include <httplib.h>

#include <memory>
#include <vector>

using namespace orvane;
using test::RawConnection;

namespace {

class DwServerSlowClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db_ = new test::TestDatabase("dwslow");
        db_->applySchema();
    }
    static void TearDownTestSuite() { delete db_; }

    // A client that would wait long for a held worker fails instead.
    static DwEndpoint impatient(const test::DwServerProcess& server)
    {
        DwEndpoint endpoint = server.endpoint();
        endpoint.readTimeout = std::chrono::seconds(15);
        return endpoint;
    }

    static test::TestDatabase* db_;
};

test::TestDatabase* DwServerSlowClientTest::db_ = nullptr;

const std::string kPartialHeaders = "POST /datasnap/session HTTP/1.1\r\nHost: dw\r\nContent-Type: appl";

}  // namespace

TEST_F(DwServerSlowClientTest, silentAndHalfSentConnectionsHoldNoWorker)
{
    // Two sessions: ten workers. The deadlines are long: only the way
    // connections wait can let the unit through.
    test::DwServerProcess server(*db_, {{"sessions", 2},
                                        {"header_seconds", 600},
                                        {"request_seconds", 600},
                                        {"connections_per_address", 1000}});
    std::vector<std::unique_ptr<RawConnection>> stalled;
    for (int i = 0; i < 200; ++i)
        stalled.push_back(std::make_unique<RawConnection>(server.port()));
    for (int i = 0; i < 80; ++i) {
        stalled.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(stalled.back()->send(kPartialHeaders));
    }
    DwSource unit(impatient(server));
    EXPECT_EQ(QStringLiteral("still served"), unit.echo(QStringLiteral("still served")));
    for (auto& c : stalled)
        EXPECT_TRUE(c->isOpen());  // waiting, not refused
}

TEST_F(DwServerSlowClientTest, headersAndBodyMustArriveWithinTheirDeadlines)
{
    test::DwServerProcess server(
        *db_, {{"header_seconds", 1}, {"request_seconds", 1}, {"connection_idle_seconds", 1}});

    RawConnection silent(server.port());
    EXPECT_TRUE(silent.receive().closed);

    // Answered and kept alive, then silent: closed once its idle time ends.
    RawConnection idle(server.port());
    ASSERT_TRUE(idle.send("GET /nothing HTTP/1.1\r\nHost: dw\r\n\r\n"));
    const RawConnection::Received answered = idle.receive(std::chrono::seconds(10));
    EXPECT_EQ(0u, answered.bytes.rfind("HTTP/1.1 404", 0)) << answered.bytes;
    EXPECT_TRUE(answered.closed);

    // One byte every 100 ms: the read time-out alone would never end it.
    RawConnection trickle(server.port());
    std::size_t sent = 0;
    const std::string headers = kPartialHeaders + std::string(400, 'x');
    while (sent < headers.size() && trickle.send(headers.substr(sent, 1))) {
        ++sent;
        QThread::msleep(100);
    }
    EXPECT_LT(sent, headers.size()) << "the trickled headers were read to their end";

    RawConnection slowBody(server.port());
    ASSERT_TRUE(
        slowBody.send("POST /datasnap/session HTTP/1.1\r\nHost: dw\r\nContent-Type: application/json\r\n"
                      "Content-Length: 400\r\n\r\n{"));
    sent = 0;
    while (sent < 399 && slowBody.send(" ")) {
        ++sent;
        QThread::msleep(100);
    }
    EXPECT_LT(sent, 399u) << "the trickled body was read to its end";

    DwSource unit(impatient(server));
    EXPECT_EQ(QStringLiteral("x"), unit.echo(QStringLiteral("x")));
}

TEST_F(DwServerSlowClientTest, oneAddressMayKeepOnlySoManyConnections)
{
    test::DwServerProcess server(*db_, {{"connections_per_address", 4}, {"header_seconds", 600}});
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 4; ++i)
        held.push_back(std::make_unique<RawConnection>(server.port()));
    // The server counts them once it has accepted them: the fifth is
    // refused with a reason, whenever it comes.
    RawConnection fifth(server.port());
    const RawConnection::Received refused = fifth.receive();
    EXPECT_TRUE(refused.closed);
    EXPECT_NE(refused.bytes.find("503"), std::string::npos) << refused.bytes;
    EXPECT_NE(refused.bytes.find("too-many-connections"), std::string::npos) << refused.bytes;

    // Another address is not counted with them; a freed place is taken again.
    httplib::Client other("127.0.0.1", server.port());
    other.set_interface("127.0.0.2");
    const auto reply = other.Post(dw::kSessionPath, test::DwServerProcess::signInBody(), dw::kJsonType);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    held.clear();
    bool served = false;
    for (int attempt = 0; attempt < 50 && !served; ++attempt) {
        try {
            served = DwSource(impatient(server)).echo(QStringLiteral("y")) == QStringLiteral("y");
        } catch (const DatabaseError&) {
            QThread::msleep(100);  // the server has not seen the closes yet
        }
    }
    EXPECT_TRUE(served);
}

// Before sign-in a request is small; the large limit is for a session's
// calls, and a call without a live session is answered before its body.
TEST_F(DwServerSlowClientTest, aLargeBodyIsReadOnlyForASignedInSession)
{
    test::DwServerProcess server(*db_);
    const struct {
        std::string head;
        const char* status;
    } cases[] = {
        {"POST /datasnap/session HTTP/1.1\r\nHost: dw\r\nContent-Length: 50000000\r\n\r\n", "413"},
        {"POST /datasnap/rest/TServerMethods1/DW_GetDataSet HTTP/1.1\r\nHost: dw\r\nX-Orvane-Session: "
         "0123\r\nContent-Length: 50000000\r\n\r\n",
         "401"},
        {"POST /datasnap/rest/TServerMethods1/DW_GetDataSet HTTP/1.1\r\nHost: dw\r\nContent-Length: "
         "50000000\r\n\r\n",
         "401"},
        {"POST /datasnap/session HTTP/1.1\r\nHost: dw\r\nTransfer-Encoding: chunked\r\n\r\n", "411"},
        {"POST /datasnap/session HTTP/1.1\r\nHost: dw\r\n\r\n", "411"},
    };
    for (const auto& c : cases) {
        RawConnection client(server.port());
        ASSERT_TRUE(client.send(c.head));
        const RawConnection::Received reply = client.receive();
        EXPECT_EQ(reply.bytes.substr(9, 3), c.status) << c.head << reply.bytes;
        EXPECT_TRUE(reply.closed) << c.head;  // the unread body is not taken for a request
    }
    // A signed-in session's call may be large.
    DwSource unit(server.endpoint());
    const QString large(2'000'000, QLatin1Char('a'));
    EXPECT_EQ(unit.echo(large).size(), large.size());
}

// A client that asks for a large result and stops reading holds its
// session's database connection only until the write time-out: its
// connection is then closed, and the session's next call is served.
TEST_F(DwServerSlowClientTest, aClientThatStopsReadingAResultLetsGoOfItsSession)
{
    test::DwServerProcess server(*db_, {{"write_seconds", 2}});
    httplib::Client http("127.0.0.1", server.port());
    http.set_read_timeout(std::chrono::seconds(30));
    const auto signedIn = http.Post(dw::kSessionPath, test::DwServerProcess::signInBody(), dw::kJsonType);
    ASSERT_TRUE(signedIn);
    const std::string token = nlohmann::json::parse(signedIn->body)["session"].get<std::string>();

    RawConnection stalled(server.port());
    const std::string body =
        nlohmann::json{{"sql", "select a.seq, repeat('x', 1000) from seq_1_to_1000 a, seq_1_to_100 b"}}
            .dump();
    ASSERT_TRUE(stalled.send(std::string("POST ") + dw::kMethodPath +
                             "DW_GetDataSet HTTP/1.1\r\nHost: dw\r\n" + dw::kSessionHeader + ": " + token +
                             "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body));
    // Its stream has begun, so it holds the session: the two requests come on
    // two connections, and either may reach a worker first.
    ASSERT_TRUE(stalled.waitForAnswer());

    const httplib::Headers session{{dw::kSessionHeader, token}};
    const auto next = http.Post(std::string(dw::kMethodPath) + "DW_GetDataSet", session,
                                nlohmann::json{{"sql", "select 7 as seven"}}.dump(), dw::kJsonType);
    ASSERT_TRUE(next);
    ASSERT_EQ(next->status, 200) << next->body;
    RowStreamReader rows;
    rows.feed(next->body.data(), next->body.size());
    EXPECT_EQ(rows.take().asInteger(0), 7);
    EXPECT_TRUE(stalled.receive().closed);
}
