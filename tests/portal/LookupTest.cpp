/*
 * Posts SQL text to a running portal and checks that it is answered only when it is the one known
 * host lookup. Each test starts its own portal process over a database the whole suite shares, so
 * the tests depend on the table keeping its three rows. Statements are encoded as a form body,
 * sent over loopback, and the replies are judged by status, JSON content and what they must not
 * contain. The last tests cover the network allow-list and the contents of the log.
 */
#include "PortalProcess.h"
#include "TestDatabase.h"

#include "core/util/Tis620Codec.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace orvane::test {
namespace {

using nlohmann::json;

// Serves both as the type of the request and as the type expected of the reply, so a change here
// alters both sides.
const char kContentType[] = "text/html; charset=TIS-620";

// The form the client posts: the two fields in order, values in TIS-620,
// percent-encoded.
std::string lookupBody(const QString& statement)
{
    // Encoding to TIS-620 comes first, then percent-encoding of those bytes. The second step turns
    // characters such as = into %3D and & into %26, so a statement cannot split the form into
    // extra fields.
    return "sql=" + tis620::encode(statement).toPercentEncoding().toStdString() + "&login=true";
}

// The code is pasted in without escaping, so it suits only codes that hold no quote or backslash.
// Statements for o'brien are written out by hand in the variants test.
std::string clientStatement(const std::string& code)
{
    return "select host,port,net_user,net_password from hospital_host h where h.hospcode='" + code + "'";
}

// The database is static and made once for the suite, while the folder is new for each test, so
// configuration and log are not shared between tests.
class PortalLookup : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db_ = new TestDatabase("portal");
        // The schema has to be loaded first. The alter then appends net_password as the last
        // column, and the inserts, which name no columns, rely on that order.
        db_->runSqlFile(sourceDir() / "schema" / "portal" / "hospital_host.sql");
        // A table of an older installation that still holds passwords.
        db_->runSql(
            "alter table hospital_host add net_password varchar(255) null;"
            "insert into hospital_host values "
            "('10953', 'dw.example.org', 8481, 'pcu10953', 'รหัสลับ-10953'),"
            "('o''brien', 'dw2.example.org', 9000, 'pcu2', 'x'),"
            "('00000', null, null, null, null);");
    }
    static void TearDownTestSuite()
    {
        delete db_;
        db_ = nullptr;
    }

    // The result is false when no HTTP reply arrived, so callers assert it before they read the
    // status or the body.
    httplib::Result post(const PortalProcess& portal, const QString& statement)
    {
        const std::string body = lookupBody(statement);
        return portal.client().Post("/webapp_json/getdataset.php", body, kContentType);
    }

    // Counts over a connection of its own, apart from the portal's. If the table is gone the query
    // yields no result set and the count is -1, which no expected row count can equal.
    int hostRows()
    {
        auto m = db_->connect();
        mysql_query(m.get(), "select count(*) from hospital_host");
        MYSQL_RES* res = mysql_store_result(m.get());
        const int n = res ? std::atoi(mysql_fetch_row(res)[0]) : -1;
        mysql_free_result(res);
        return n;
    }

    static TestDatabase* db_;
    TempFolder folder_;
};

TestDatabase* PortalLookup::db_ = nullptr;

// Hospital codes are public: the lookup gives the address and the account,
// never the password, even when the table still holds one.
TEST_F(PortalLookup, knownCodeGivesItsAddressAndUserButNoPassword)
{
    PortalProcess portal(folder_, portalIni(*db_));
    const auto reply = post(portal, QString::fromStdString(clientStatement("10953")));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->get_header_value("Content-Type"), kContentType);
    // The client reads the reply as ASCII: Thai travels as \u escapes.
    for (const unsigned char c : reply->body)
        EXPECT_LT(c, 0x80);
    const json rows = json::parse(reply->body);
    // An assertion rather than an expectation, because rows[0] is read next.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["host"], "dw.example.org");
    // The port is inserted as the number 8481 but travels as a JSON string.
    EXPECT_EQ(rows[0]["port"], "8481");
    EXPECT_EQ(rows[0]["net_user"], "pcu10953");
    // Counting the members also catches a password sent under some other name.
    EXPECT_EQ(rows[0].size(), 3u);  // no net_password member
}

TEST_F(PortalLookup, unknownCodeGivesAnEmptyArrayAndNullColumnsStayNull)
{
    PortalProcess portal(folder_, portalIni(*db_));
    const auto unknown = post(portal, QString::fromStdString(clientStatement("99999")));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 200);
    // An unknown code is a successful lookup with no rows, not an error. A known code with empty
    // columns gives one row of nulls instead.
    EXPECT_EQ(unknown->body, "[]");

    const auto empty = post(portal, QString::fromStdString(clientStatement("00000")));
    ASSERT_TRUE(empty);
    // Comparing parsed values makes whitespace and the order of members irrelevant.
    EXPECT_EQ(json::parse(empty->body), json::parse(R"([{"host":null,"port":null,"net_user":null}])"));
}

TEST_F(PortalLookup, writtenVariantsOfTheLookupAreRecognised)
{
    PortalProcess portal(folder_, portalIni(*db_));
    // The variants differ in letter case, spacing, the "as" keyword, quote style and a closing
    // semicolon. The last two spell the same code: both \' and '' inside the literal must be read
    // as one quote, giving o'brien and so dw2.example.org.
    const struct {
        const char* statement;
        const char* host;
    } cases[] = {
        {"SELECT host, port, net_user, net_password FROM hospital_host h WHERE h.hospcode = '10953'",
         "dw.example.org"},
        {"select host,port,net_user,net_password from hospital_host as h where h.hospcode=\"10953\";",
         "dw.example.org"},
        {"  select host,port,net_user,net_password\n from hospital_host h\twhere h.hospcode='10953' ",
         "dw.example.org"},
        {"select host,port,net_user,net_password from hospital_host h where h.hospcode='o\\'brien'",
         "dw2.example.org"},
        {"select host,port,net_user,net_password from hospital_host h where h.hospcode='o''brien'",
         "dw2.example.org"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        const auto reply = post(portal, QString::fromUtf8(c.statement));
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200);
        const json rows = json::parse(reply->body);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]["host"], c.host);
    }
}

TEST_F(PortalLookup, anyOtherStatementIsRefusedAndNeverRuns)
{
    PortalProcess portal(folder_, portalIni(*db_));
    // Most entries begin like the real lookup and then depart from it: a second statement, an
    // added condition, a trailing comment, a column in place of a literal, or a missing end quote.
    // The others read other things, change the table or are empty.
    const char* refused[] = {
        "drop table hospital_host",
        "select host,port,net_user,net_password from hospital_host h where h.hospcode='1'; drop table "
        "hospital_host",
        "select host,port,net_user,net_password from hospital_host h where h.hospcode='1' or '1'='1'",
        "select host,port,net_user,net_password from hospital_host h where h.hospcode='1' -- '",
        "select host,port,net_user,net_password from hospital_host h where h.hospcode=hospcode",
        "select host,port,net_user,net_password from hospital_host h where h.hospcode='unterminated",
        "select * from hospital_host",
        "delete from hospital_host",
        "select user,password from mysql.user",
        "",
    };
    for (const char* statement : refused) {
        SCOPED_TRACE(statement);
        const auto reply = post(portal, QString::fromUtf8(statement));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 400);
        EXPECT_EQ(reply->body.find("dw.example.org"), std::string::npos);
    }
    // The list holds drop and delete statements, so finding the three inserted rows shows that
    // neither took effect.
    EXPECT_EQ(hostRows(), 3);

    // The same field twice is ambiguous: refused, whichever would be read.
    const auto twice = portal.client().Post(
        "/webapp_json/getdataset.php",
        lookupBody(QString::fromStdString(clientStatement("10953"))) + "&sql=x", kContentType);
    // This body is posted directly because post() sends the sql field once. The first copy is a
    // valid lookup, so the refusal comes from the repetition.
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->status, 400);
}

TEST_F(PortalLookup, anAddressOutsideTheAllowedNetworksIsRefused)
{
    const std::string statement = clientStatement("10953");
    {
        PortalProcess outside(folder_, portalIni(*db_, "[lookup]\nallow = 10.0.0.0/8, 192.168.0.0/16\n"));
        const auto reply = post(outside, QString::fromStdString(statement));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 403);
        EXPECT_EQ(reply->body.find("pcu10953"), std::string::npos);
    }
    PortalProcess inside(folder_, portalIni(*db_, "[lookup]\nallow = 10.0.0.0/8, 127.0.0.0/8\n"));
    const auto reply = post(inside, QString::fromStdString(statement));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
}

TEST_F(PortalLookup, theLogHoldsNeitherTheStatementNorTheCredentials)
{
    PortalProcess portal(folder_, portalIni(*db_));
    ASSERT_TRUE(post(portal, QString::fromStdString(clientStatement("10953"))));
    ASSERT_TRUE(post(portal, QStringLiteral("drop table hospital_host")));
    // The process is stopped and waited for before the log is read, so nothing is still being
    // written.
    EXPECT_EQ(portal.stop(), 0);
    const std::string log = portal.log();
    // Proves that requests are logged at all. Without it, an empty log would pass the absence
    // checks below.
    EXPECT_NE(log.find("/webapp_json/getdataset.php"), std::string::npos);
    EXPECT_EQ(log.find("pcu10953"), std::string::npos);
    EXPECT_EQ(log.find("10953"), std::string::npos);
    EXPECT_EQ(log.find(db_->server().password), std::string::npos);
    EXPECT_EQ(log.find("drop table"), std::string::npos);
}

}  // namespace
}  // namespace orvane::test
