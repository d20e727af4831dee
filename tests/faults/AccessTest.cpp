// Who may reach orvane-dw: one unit's account opens nothing with another's
// password, wrong passwords are throttled, a token of a closed or expired
// session opens nothing, and neither the audit log nor the client's trace
// holds a password or a token.
#include "DwServerProcess.h"
#include "core/db/DatabaseError.h"
#include "core/db/TraceSink.h"
#include "core/wire/DwWire.h"
#include "online/DwSource.h"

#include <gtest/gtest.h>

#include <QThread>

#include <httplib.h>

using namespace orvane;
using nlohmann::json;

namespace {

// The database and its schema are made once for the suite, while each test starts its own
// DwServerProcess on it with the accounts and settings it needs. signIn and echo speak plain HTTP,
// so the tests see status codes and bodies directly.
class AccessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db_ = new test::TestDatabase("access");
        db_->applySchema();
        db_->runSql("create table access_note (id int primary key, note varchar(40)) engine=InnoDB;");
    }
    static void TearDownTestSuite() { delete db_; }

    // The result holds no response when the connection fails, so test it as a bool before reading
    // its status.
    static httplib::Result signIn(httplib::Client& http, const std::string& user, const std::string& password)
    {
        const json body{{"user", user}, {"password", password}, {"wire", dw::kWireVersion}};
        return http.Post(dw::kSessionPath, body.dump(), dw::kJsonType);
    }

    // The method and value stay the same on each call, so a different status can only come from
    // the token.
    static httplib::Result echo(httplib::Client& http, const std::string& token)
    {
        return http.Post(std::string(dw::kMethodPath) + "EchoString", {{dw::kSessionHeader, token}},
                         json{{"Value", "x"}}.dump(), dw::kJsonType);
    }

    // Static because SetUpTestSuite runs before any fixture object exists.
    static test::TestDatabase* db_;
};

test::TestDatabase* AccessTest::db_ = nullptr;

// Keeps the client's trace in memory so that a test can search its whole text.
struct Lines : TraceSink {
    void addLine(const QString& line) override { lines << line; }
    QStringList lines;
};

}  // namespace

TEST_F(AccessTest, anAccountOpensOnlyWithItsOwnPasswordAndWrongOnesAreThrottled)
{
    test::DwServerProcess server(*db_);
    server.addUser("unit02", "password-of-02");
    httplib::Client http("127.0.0.1", server.port());
    // unit01 with unit02's password, from an address of its own.
    http.set_interface("127.0.0.3");
    for (int attempt = 1; attempt <= 3; ++attempt) {
        const auto refused = signIn(http, test::DwServerProcess::kUser, "password-of-02");
        ASSERT_TRUE(refused);
        // Each of the three wrong attempts still gets 401; the 429 is first expected on the fourth
        // request.
        EXPECT_EQ(refused->status, 401) << attempt;
    }
    // From the third failure on, even the right password waits.
    const auto throttled = signIn(http, test::DwServerProcess::kUser, test::DwServerProcess::kPassword);
    ASSERT_TRUE(throttled);
    EXPECT_EQ(throttled->status, 429);
    EXPECT_FALSE(throttled->get_header_value("Retry-After").empty());
    // unit02 signs in with its own.
    httplib::Client other("127.0.0.1", server.port());
    // This client differs from the throttled one in both account and source address, and must not
    // be held back by the other's failures.
    const auto own = signIn(other, "unit02", "password-of-02");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->status, 200);
}

TEST_F(AccessTest, aTokenOfAClosedOrExpiredSessionOpensNothing)
{
    test::DwServerProcess server(*db_, {{"session_idle_seconds", 1}});
    httplib::Client http("127.0.0.1", server.port());
    const auto first = signIn(http, test::DwServerProcess::kUser, test::DwServerProcess::kPassword);
    // Two sessions of one account: the first is closed by request, the second is left to expire.
    const auto second = signIn(http, test::DwServerProcess::kUser, test::DwServerProcess::kPassword);
    ASSERT_TRUE(first && second);
    const std::string closed = json::parse(first->body)["session"];
    const std::string idle = json::parse(second->body)["session"];
    // Shows that the token worked before the Delete, so its later 401 comes from the closing.
    ASSERT_EQ(echo(http, closed)->status, 200);
    http.Delete(dw::kSessionPath, {{dw::kSessionHeader, closed}});
    QThread::msleep(2500);  // past the idle limit of the other
    for (const std::string& token : {closed, idle, std::string(64, '0'), std::string()}) {
        const auto reply = echo(http, token);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 401) << token;
        // The body must name the session as the reason, which tells this 401 from one for a wrong
        // password.
        EXPECT_NE(reply->body.find(dw::kind::kSession), std::string::npos) << reply->body;
    }
}

TEST_F(AccessTest, neitherTheAuditLogNorTheTraceHoldsAPasswordOrAToken)
{
    test::DwServerProcess server(*db_);
    // Declared outside the block because the DwSource keeps a pointer to it and must end first.
    Lines trace;
    {
        DwSource dw(server.endpoint());
        dw.setTraceSink(&trace);
        // The value is bound, not written into the statement, so the log can hold the statement
        // text without it.
        dw.getDataSet(QStringLiteral("insert into access_note values (?, ?)"),
                      {1, QStringLiteral("secret value")});
        dw.getDataSet(QStringLiteral("update access_note set note = ? where id = 1"),
                      {QStringLiteral("other")});
        dw.serialNumber(QStringLiteral("access_counter"));
    }
    httplib::Client http("127.0.0.1", server.port());
    const auto session = signIn(http, test::DwServerProcess::kUser, test::DwServerProcess::kPassword);
    const std::string token = json::parse(session->body)["session"];
    const QString audit = server.auditLog();
    // Without this check an empty audit log would pass the searches below.
    ASSERT_TRUE(audit.contains(QStringLiteral("insert into access_note")));
    for (const QString& text : {audit, trace.lines.join(u'\n')}) {
        EXPECT_FALSE(text.contains(QString::fromUtf8(test::DwServerProcess::kPassword)));
        EXPECT_FALSE(text.contains(QString::fromStdString(token)));
        EXPECT_FALSE(text.contains(QStringLiteral("secret value")));
    }
}
