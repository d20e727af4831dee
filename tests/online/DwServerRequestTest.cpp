// Requests a client of this system never sends: each is refused as a bad
// request (400) before anything runs, never answered as a database fault or
// carried out half-understood.
#include "DwServerProcess.h"
#include "core/data/RowStream.h"
#include "core/wire/DwWire.h"

#include <gtest/gtest.h>

#include <httplib.h>

using namespace orvane;
using nlohmann::json;

namespace {

struct Reply {
    // Stays -1 when no response arrived, a value no HTTP status has, so a status check fails on a
    // dropped connection.
    int status = -1;
    json body;
};

// Sends the body as JSON text. A transport failure comes back as a default Reply, status -1 with a
// null body, so the caller's expectations report it instead of a null result being dereferenced.
Reply post(httplib::Client& http, const std::string& path, const json& body,
           const httplib::Headers& headers = {})
{
    const auto reply = http.Post(path, headers, body.dump(), dw::kJsonType);
    if (!reply)
        return {};
    // With exceptions switched off, a body that is not JSON parses to a discarded value instead of
    // throwing: the status is still reported, and kindOf() finds no object in it.
    return {reply->status, json::parse(reply->body, nullptr, false)};
}

// Gives an empty string unless the body is an object with an "error" member, so a missing error
// shows up as a failed comparison. "error" must itself be an object, since value() throws on other
// types.
std::string kindOf(const Reply& reply)
{
    return reply.body.is_object() && reply.body.contains("error") ? reply.body["error"].value("kind", "")
                                                                  : "";
}

}  // namespace

TEST(DwServerRequest, malformedArgumentsAreBadRequests)
{
    test::TestDatabase db("dwrequest");
    db.applySchema();
    test::DwServerProcess server(db);
    httplib::Client http("127.0.0.1", server.port());

    // Sign-in: only the wire versions this server knows are spoken.
    for (const json& wire : {json(dw::kWireVersion + 1), json(0), json("1"), json(1.5), json()}) {
        json body{{"user", test::DwServerProcess::kUser}, {"password", test::DwServerProcess::kPassword}};
        // A null entry stands for leaving "wire" out altogether: the last pass tests a sign-in
        // that names no version, not one that names null.
        if (!wire.is_null())
            body["wire"] = wire;
        const Reply reply = post(http, dw::kSessionPath, body);
        EXPECT_EQ(reply.status, 400) << wire.dump();
        EXPECT_EQ(kindOf(reply), "bad-request") << wire.dump();
    }

    const Reply signedIn = post(http, dw::kSessionPath,
                                {{"user", test::DwServerProcess::kUser},
                                 {"password", test::DwServerProcess::kPassword},
                                 {"wire", dw::kWireVersion}});
    // The malformed calls below carry this session, so a 400 there is about their arguments and
    // not about a missing sign-in.
    ASSERT_EQ(signedIn.status, 200);
    const httplib::Headers session{{dw::kSessionHeader, signedIn.body["session"].get<std::string>()}};
    const std::string method = dw::kMethodPath;

    // In these braces a list made up only of pairs that start with a string becomes a JSON object,
    // and other lists become arrays: "params" is an array holding one object such as {"date":
    // "2024-02-30"}. The cases fail at different depths: text that is not base64, base64 whose
    // bytes are no packet, numbers of the wrong type or out of range (2.5, "3", 0), and dates or
    // times of the right shape that do not exist.
    const struct {
        const char* method;
        json args;
    } bad[] = {
        {"DW_UpdateDelta",
         {{"Delta", dw::toBase64("not a packet at all")}, {"SQLText", "select * from serial"}}},
        {"DW_UpdateDelta",
         {{"Delta", dw::toBase64(QByteArray(64, '\xff'))}, {"SQLText", "select * from serial"}}},
        {"DW_UpdateDelta", {{"Delta", "!!not base64!!"}, {"SQLText", "select * from serial"}}},
        {"DW_UpdateDeltas", {{"deltas", {{{"Delta", dw::toBase64("PK")}, {"SQLText", "select 1"}}}}}},
        {"DW_GetSerialNumbers", {{"sn", "bad_request_counter"}, {"count", 2.5}}},
        {"DW_GetSerialNumbers", {{"sn", "bad_request_counter"}, {"count", "3"}}},
        {"DW_GetSerialNumbers", {{"sn", "bad_request_counter"}, {"count", 0}}},
        {"DW_AcquireLocks", {{"names", {"a"}}, {"timeout", 0.5}}},
        {"DW_GetDataSet", {{"sql", "select ?"}, {"params", {{{"date", "2024-02-30"}}}}}},
        {"DW_GetDataSet", {{"sql", "select ?"}, {"params", {{{"datetime", "yesterday"}}}}}},
        {"DW_GetDataSet", {{"sql", "select ?"}, {"params", {{{"time", "25:00:00"}}}}}},
    };
    for (const auto& c : bad) {
        const Reply reply = post(http, method + c.method, c.args, session);
        EXPECT_EQ(reply.status, 400) << c.method << " " << c.args.dump();
        EXPECT_EQ(kindOf(reply), "bad-request") << c.method << " " << reply.body.dump();
    }
    // None of them drew a key.
    const Reply drawn =
        post(http, method + "DW_GetSerialNumbers", {{"sn", "bad_request_counter"}, {"count", 2}}, session);
    ASSERT_EQ(drawn.status, 200) << drawn.body.dump();
    // The counter's name is used only in this test, so its first valid draw of two gives 1 and 2.
    // Had the count 2.5 been cut to 2 and carried out, this draw would begin at 3.
    EXPECT_EQ(drawn.body["result"], json({1, 2}));
}

// Each session is answered in the wire version its client named: a record
// set as a record packet for version 1, as stored rows for version 2, as a
// row stream for version 3.
TEST(DwServerRequest, eachSessionIsAnsweredInTheWireItNamed)
{
    test::TestDatabase db("dwwires");
    test::DwServerProcess server(db);
    httplib::Client http("127.0.0.1", server.port());
    const struct {
        int wire;
        const char* type;
    } versions[] = {{1, dw::kPacketType}, {2, dw::kStoredRowsType}, {3, dw::kRowStreamType}};
    // Each pass opens a session of its own through the same client. The calls after sign-in do not
    // repeat the version, so the session header alone tells the server which one to answer in.
    for (const auto& v : versions) {
        const Reply signedIn = post(http, dw::kSessionPath,
                                    {{"user", test::DwServerProcess::kUser},
                                     {"password", test::DwServerProcess::kPassword},
                                     {"wire", v.wire}});
        ASSERT_EQ(signedIn.status, 200) << v.wire;
        EXPECT_EQ(signedIn.body["wire"], v.wire);
        const httplib::Headers session{{dw::kSessionHeader, signedIn.body["session"].get<std::string>()}};
        // Calls the client directly because post() drops the response headers, and Content-Type is
        // what shows the form of the record set.
        const auto rows = http.Post(std::string(dw::kMethodPath) + "DW_GetDataSet", session,
                                    json{{"sql", "select 1 as one"}}.dump(), dw::kJsonType);
        ASSERT_TRUE(rows);
        EXPECT_EQ(rows->status, 200);
        EXPECT_EQ(rows->get_header_value("Content-Type"), v.type) << v.wire;
        // A plain value comes back as JSON in all three versions, with the Thai letter intact.
        const auto echo = http.Post(std::string(dw::kMethodPath) + "EchoString", session,
                                    json{{"Value", "ก"}}.dump(), dw::kJsonType);
        ASSERT_TRUE(echo);
        EXPECT_EQ(json::parse(echo->body)["result"], "ก") << v.wire;
    }
}

// A result larger than a block goes out in chunks while it is read; it ends
// with its row count, or, when the database fails after the first rows went
// out, with the database's error in place of the rest.
TEST(DwServerRequest, aLargeResultStreamsAndEndsWithItsCountOrItsError)
{
    test::TestDatabase db("dwstream");
    test::DwServerProcess server(db);
    httplib::Client http("127.0.0.1", server.port());
    // Names version 3 itself, not kWireVersion: the checks below hold for a row stream only.
    const Reply signedIn = post(http, dw::kSessionPath,
                                {{"user", test::DwServerProcess::kUser},
                                 {"password", test::DwServerProcess::kPassword},
                                 {"wire", 3}});
    ASSERT_EQ(signedIn.status, 200);
    const httplib::Headers session{{dw::kSessionHeader, signedIn.body["session"].get<std::string>()}};
    // An errorCode of 0 marks a query that must complete. In the second query the inner select
    // yields one value up to seq 1899; at 1900 it yields both 1900 and 1901, which the database
    // refuses with error 1242. By then 1899 rows of more than 500 characters each have been
    // produced.
    const struct {
        const char* sql;
        int errorCode;
    } cases[] = {
        {"select seq, repeat('x', 500) as wide from seq_1_to_2000", 0},
        {"select seq, repeat('x', 500) as wide, if(seq < 1900, seq, (select seq union select seq + 1)) as v "
         "from seq_1_to_2000",
         1242},
    };
    for (const auto& c : cases) {
        const auto reply = http.Post(std::string(dw::kMethodPath) + "DW_GetDataSet", session,
                                     json{{"sql", c.sql}}.dump(), dw::kJsonType);
        ASSERT_TRUE(reply);
        // Expected for the failing query too: the status line leaves before the first rows, so a
        // later error can be told only inside the stream.
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(reply->get_header_value("Content-Type"), dw::kRowStreamType);
        EXPECT_EQ(reply->get_header_value("Transfer-Encoding"), "chunked") << c.sql;
        RowStreamReader stream;
        // The client has already joined the chunks, so the reader gets the whole stream in one
        // piece.
        stream.feed(reply->body.data(), reply->body.size());
        if (c.errorCode == 0) {
            EXPECT_EQ(stream.take().rowCount(), 2000);
        } else {
            // Stops the test if the stream did not fail, because the next line parses the failure
            // text as JSON and would throw on anything else.
            ASSERT_EQ(stream.state(), RowStreamReader::State::Failed);
            const json error = json::parse(stream.failure())["error"];
            EXPECT_EQ(error["kind"], "database");
            EXPECT_EQ(error["code"], c.errorCode) << error.dump();
        }
    }
}
