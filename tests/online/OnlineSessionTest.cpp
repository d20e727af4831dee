/*
 * Runs OnlineSession end to end on this machine: a local HTTP stub answers the data centre lookup,
 * and a server process started over a test database answers the connection that follows. A test
 * sets the stub's reply, builds an OnlineSession over a SessionState, and then compares the state,
 * the session's status and the messages the scripted UI collected. The database and the server
 * process live for the whole suite, while the stub, the state and the UI are new for each test.
 * The reply has to be set before setUp(), reconnect() or lookupDataCentre(), because those calls
 * send the lookup.
 */
#include "DwServerProcess.h"
#include "ScriptedUi.h"
#include "core/db/DatabaseError.h"
#include "core/util/Settings.h"
#include "core/util/Tis620Codec.h"
#include "online/OnlineSession.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <QProcess>
#include <QTemporaryDir>

#include <mutex>
#include <thread>

using namespace orvane;

namespace {

// The maker's web service as far as the lookup goes: answers every lookup
// with the reply the test sets, and keeps the last request.
class StubPortal {
public:
    // The port is bound here, before the thread starts, so baseUrl() is right as soon as the
    // constructor returns. The handler runs on the HTTP server's threads, not on the test's.
    StubPortal()
    {
        http_.Post("/svc/webapp_json/getdataset.php",
                   [this](const httplib::Request& request, httplib::Response& response) {
                       std::lock_guard lock(mutex_);
                       contentType_ = request.get_header_value("Content-Type");
                       body_ = request.body;
                       response.set_content(reply_, "text/html");
                   });
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
    }
    // The thread has to be joined in the destructor's body: the handler uses the mutex and the
    // strings, which are destroyed right after it, and destroying a std::thread that is still
    // joinable ends the program.
    ~StubPortal()
    {
        http_.stop();
        thread_.join();
    }
    // Ends at "/svc/", so the session itself has to add "webapp_json/getdataset.php" to reach the
    // handler.
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/svc/").arg(port_); }
    // Holds from the next request on, so a test can change the answer between two calls on the
    // same session.
    void reply(const std::string& json)
    {
        std::lock_guard lock(mutex_);
        reply_ = json;
    }
    // Returned by value: the copy is made while the lock is still held.
    std::string contentType()
    {
        std::lock_guard lock(mutex_);
        return contentType_;
    }
    std::string body()
    {
        std::lock_guard lock(mutex_);
        return body_;
    }

private:
    httplib::Server http_;
    int port_ = 0;
    std::thread thread_;
    // Guards the three strings below, which the test thread and the HTTP server's threads share.
    std::mutex mutex_;
    // An empty JSON array until a test calls reply(); the request format test relies on that and
    // sets nothing.
    std::string reply_ = "[]";
    std::string contentType_;
    std::string body_;
};

// Builds one JSON object, with the port as a string; callers add the array brackets. Nothing is
// escaped, so the arguments must not hold quotes or backslashes.
std::string row(const std::string& host, const std::string& port, const std::string& user,
                const std::string& password)
{
    return R"({"host":")" + host + R"(","port":")" + port + R"(","net_user":")" + user +
           R"(","net_password":")" + password + R"("})";
}

class OnlineSessionTest : public ::testing::Test {
protected:
    // Runs once, before the first test. Department 7 carries the old code 10953 that the tests use
    // as hospital code; department 8 has another code, so picking any department at random would
    // show.
    static void SetUpTestSuite()
    {
        db_ = new test::TestDatabase("dwsession");
        db_->applySchema(true);
        db_->runSql(
            "insert into stock_department (department_id, department_name, oldcode) values "
            "(7,'รพ.สต.บ้านนา','10953'),(8,'รพ.สต.อื่น','10954');");
        server_ = new test::DwServerProcess(*db_);
    }
    // The server goes first, since it was started on the database.
    static void TearDownTestSuite()
    {
        delete server_;
        delete db_;
    }

    // The reply row that leads to the running server with an account it accepts; the port is known
    // only at run time.
    std::string serverRow() const
    {
        return row("127.0.0.1", std::to_string(server_->port()), test::DwServerProcess::kUser,
                   test::DwServerProcess::kPassword);
    }

    StubPortal portal;
    // Passed to each session a test builds, so a test with several sessions also shows that old
    // values are overwritten.
    SessionState state;
    test::ScriptedUi ui;

    static test::TestDatabase* db_;
    static test::DwServerProcess* server_;
};

test::TestDatabase* OnlineSessionTest::db_ = nullptr;
test::DwServerProcess* OnlineSessionTest::server_ = nullptr;

}  // namespace

TEST_F(OnlineSessionTest, lookupRequestCarriesTheTwoFieldsInOrderInTis620)
{
    state.hospitalCode = QStringLiteral("10953");
    OnlineSession online(state, portal.baseUrl());
    online.lookupDataCentre();
    EXPECT_EQ("text/html; charset=TIS-620", portal.contentType());
    const QByteArray body = QByteArray::fromStdString(portal.body());
    ASSERT_TRUE(body.startsWith("sql=")) << body.toStdString();
    ASSERT_TRUE(body.endsWith("&login=true")) << body.toStdString();
    // "sql=" takes 4 bytes, so the statement runs from byte 4 up to the first '&'. With
    // "sql=ab&login=true" the '&' is at 6 and mid(4, 2) gives "ab".
    const QByteArray sql = QByteArray::fromPercentEncoding(body.mid(4, body.indexOf('&') - 4));
    EXPECT_EQ(QStringLiteral(
                  "select host,port,net_user,net_password from hospital_host h where h.hospcode='10953'"),
              tis620::decode(sql));
    // A quote in the hospital code gets a backslash, so that it does not end the SQL string early.
    EXPECT_EQ(QStringLiteral(
                  "select host,port,net_user,net_password from hospital_host h where h.hospcode='a\\'b'"),
              DataCentreLookup::lookupStatement(QStringLiteral("a'b")));
}

TEST_F(OnlineSessionTest, lookupRepliesDecideTheDataCentreAddress)
{
    struct Case {
        const char* name;
        std::string reply;
        // What lookupDataCentre() returns. The fields are stored even when it is false: port "0"
        // is not usable, yet host and user still reach the state.
        bool usable;
        QString host;
        int port;
        QString user;
    };
    const std::vector<Case> cases = {
        {"empty array", "[]", false, "", 0, ""},
        {"two objects: the last wins",
         "[" + row("first", "1", "u1", "p1") + "," + row("second", "2", "u2", "p2") + "]", true, "second", 2,
         "u2"},
        {"port zero is no port", "[" + row("host", "0", "u", "p") + "]", false, "host", 0, "u"},
        {"numeric port", R"([{"host":"h","port":8086}])", true, "h", 8086, ""},
    };
    for (const Case& c : cases) {
        portal.reply(c.reply);
        // The state is shared by the cases, so the last one, whose reply has no user, also proves
        // that the "u" of the case before is cleared.
        OnlineSession online(state, portal.baseUrl());
        EXPECT_EQ(c.usable, online.lookupDataCentre()) << c.name;
        EXPECT_EQ(c.host, state.dwHost) << c.name;
        EXPECT_EQ(c.port, state.dwPort) << c.name;
        EXPECT_EQ(c.user, state.dwUser) << c.name;
    }
}

// One setUp() call does the lookup, the connection and the search for the department whose old
// code equals the hospital code; the label joins its id and name with a colon.
TEST_F(OnlineSessionTest, setUpConnectsAndFindsTheUnitsDepartment)
{
    portal.reply("[" + serverRow() + "]");
    state.hospitalCode = QStringLiteral("10953");
    OnlineSession online(state, portal.baseUrl());
    online.setUp(ui);
    EXPECT_TRUE(state.dwConnected);
    EXPECT_EQ(QStringLiteral("Connected "), online.status().dwLabelStatus);
    EXPECT_EQ(QStringLiteral("unit01@127.0.0.1:%1").arg(server_->port()), online.status().hostIp);
    EXPECT_EQ(QStringLiteral("7:รพ.สต.บ้านนา"), online.status().departmentLabel);
    EXPECT_EQ(7, state.dwDepartmentId);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(OnlineSessionTest, unitWithoutDepartmentIsToldSo)
{
    portal.reply("[" + serverRow() + "]");
    state.hospitalCode = QStringLiteral("99999");
    // Stands for an id left from before: setUp() must reset it to 0 when no department matches
    // 99999.
    state.dwDepartmentId = 5;
    OnlineSession online(state, portal.baseUrl());
    online.setUp(ui);
    EXPECT_EQ(0, state.dwDepartmentId);
    EXPECT_EQ(QStringList{OnlineSession::kNoDepartment}, ui.messages);
}

TEST_F(OnlineSessionTest, emptyLookupLeavesTheSessionNotConnectedAndRequestsFail)
{
    portal.reply("[]");
    OnlineSession online(state, portal.baseUrl());
    online.setUp(ui);
    EXPECT_FALSE(state.dwConnected);
    EXPECT_EQ(QStringLiteral("Not Connect"), online.status().dwLabelStatus);
    EXPECT_EQ(QStringLiteral("ไม่ได้ใช้ระบบออนไลน์"), online.status().departmentLabel);
    EXPECT_TRUE(ui.messages.isEmpty());
    // Without a connection there is still a source object, and the error comes from its first
    // request rather than from a null pointer.
    ASSERT_NE(nullptr, online.source());
    EXPECT_THROW(online.source()->getDataSet("select 1"), DatabaseError);
}

TEST_F(OnlineSessionTest, failedLookupRequestIsShownAndKeepsThePreviousStatus)
{
    portal.reply("[" + serverRow() + "]");
    state.hospitalCode = QStringLiteral("10953");
    OnlineSession online(state, portal.baseUrl());
    online.setUp(ui);
    portal.reply("<html>not json</html>");
    online.setUp(ui);
    // The one message comes from the second setUp(), which shows the failure and returns;
    // reconnect() below lets the same failure out as an exception.
    ASSERT_EQ(1, ui.messages.size());
    EXPECT_EQ(QStringLiteral("Connected "), online.status().dwLabelStatus);
    EXPECT_THROW(online.reconnect(), DataCentreLookupError);
}

TEST_F(OnlineSessionTest, wrongCredentialsConnectSilentlyNotAndFailOnTheFirstRequest)
{
    portal.reply("[" + row("127.0.0.1", std::to_string(server_->port()), "unit01", "wrong") + "]");
    OnlineSession online(state, portal.baseUrl());
    online.setUp(ui);
    EXPECT_FALSE(state.dwConnected);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_THROW(online.source()->getDataSet("select 1"), DatabaseError);

    // The same session recovers, because reconnect() sends the lookup again and gets the right
    // password this time.
    portal.reply("[" + serverRow() + "]");
    online.reconnect();
    EXPECT_EQ(QStringLiteral("Connected "), online.status().dwLabelStatus);
}

// The web service answers the address and the account only; the password
// is the workstation's own setting. A lookup that still sends one is used
// when the settings hold none.
TEST_F(OnlineSessionTest, thePasswordComesFromTheLocalSettingsWhenTheLookupSendsNone)
{
    const std::string address =
        R"([{"host":"127.0.0.1","port":")" + std::to_string(server_->port()) + R"(","net_user":"unit01"}])";
    struct Case {
        const char* name;
        std::string reply;
        QString localPassword;
        bool connected;
    };
    // In the third case the lookup's password is wrong and the local one right, so a connection
    // proves that the local one is taken first.
    const std::vector<Case> cases = {
        {"no password anywhere", address, {}, false},
        {"local password", address, QString::fromUtf8(test::DwServerProcess::kPassword), true},
        {"local password wins",
         "[" + row("127.0.0.1", std::to_string(server_->port()), "unit01", "wrong") + "]",
         QString::fromUtf8(test::DwServerProcess::kPassword), true},
        {"lookup password", "[" + serverRow() + "]", {}, true},
    };
    for (const Case& c : cases) {
        portal.reply(c.reply);
        state.hospitalCode = QStringLiteral("10953");
        OnlineSession online(state, portal.baseUrl());
        DataCentreSettings local;
        local.password = c.localPassword;
        // Must come before setUp(), which already needs the password to connect.
        online.setLocalSettings(local);
        online.setUp(ui);
        EXPECT_EQ(c.connected, state.dwConnected) << c.name;
    }
}

TEST_F(OnlineSessionTest, theLocalSettingsAskForTlsCheckedAgainstTheirAuthority)
{
    QTemporaryDir dir;
    const QString cert = dir.filePath(QStringLiteral("dw.crt"));
    const QString key = dir.filePath(QStringLiteral("dw.key"));
    // A self-signed certificate is its own authority, so the same file serves the server and,
    // further down, the client's check. The address stands in subjectAltName because the client
    // connects by IP, and -nodes leaves the key without a passphrase.
    ASSERT_EQ(0, QProcess::execute(
                     QStringLiteral("openssl"),
                     {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                      "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert}));
    test::DwServerProcess tls(*db_, {}, {{"certificate", cert.toStdString()}, {"key", key.toStdString()}});
    portal.reply(
        "[" + row("127.0.0.1", std::to_string(tls.port()), "unit01", test::DwServerProcess::kPassword) + "]");
    state.hospitalCode = QStringLiteral("10953");

    OnlineSession plain(state, portal.baseUrl());
    plain.setUp(ui);
    EXPECT_FALSE(state.dwConnected);  // a cleartext client gets no answer from a TLS server

    Settings settings(dir.filePath(QStringLiteral("ORVANE-WIN32.ini")));
    settings.setValue("SECURITY", "DW_HTTPS", "Y");
    settings.setValue("SECURITY", "DW_CA_FILE", cert);
    OnlineSession secured(state, portal.baseUrl());
    secured.setLocalSettings(DataCentreSettings::load(settings, nullptr));
    secured.setUp(ui);
    EXPECT_TRUE(state.dwConnected);
    // The department was read through the TLS connection, so requests work as well as the
    // connection.
    EXPECT_EQ(7, state.dwDepartmentId);
}
