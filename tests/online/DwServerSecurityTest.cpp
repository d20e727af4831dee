/*
 * Checks what orvane-dw writes to its audit log and whom it refuses: sessions whose account has
 * changed, and cleartext clients from beyond loopback. The tests share one database and one
 * server, created before the first test and deleted after the last, so added accounts and audit
 * lines stay in place for later tests. Calls go through DwSource, except in signInFrom(), which
 * uses a bare HTTP client to choose its source address. The cleartext test starts two more servers
 * on the same database, because the setting it varies belongs to a server's configuration.
 */
#include "DwServerProcess.h"
#include "core/db/DatabaseError.h"
#include "core/wire/DwWire.h"
#include "online/DwSource.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/stat.h>

using namespace orvane;

namespace {

class DwServerSecurityTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db_ = new test::TestDatabase("dwsecurity");
        db_->applySchema();
        db_->runSql("create table dw_note (id int primary key, note varchar(40)) engine=InnoDB;");
        // Comes last because the server's configuration is built from the database's connection
        // data and name.
        server_ = new test::DwServerProcess(*db_);
    }
    static void TearDownTestSuite()
    {
        // The server is stopped before the database object it works on is deleted.
        delete server_;
        delete db_;
    }

    static test::TestDatabase* db_;
    static test::DwServerProcess* server_;
};

test::TestDatabase* DwServerSecurityTest::db_ = nullptr;
test::DwServerProcess* DwServerSecurityTest::server_ = nullptr;

// The status of a sign-in sent from a source address of the caller's choice.
int signInFrom(const char* source, int port, const std::string& user, const std::string& password)
{
    httplib::Client http("127.0.0.1", port);
    http.set_interface(source);
    const nlohmann::json body{{"user", user}, {"password", password}, {"wire", dw::kWireVersion}};
    const auto reply = http.Post(dw::kSessionPath, body.dump(), dw::kJsonType);
    return reply ? reply->status : -1;
}

// An IPv4 address of this computer that is not loopback.
QString outsideAddress()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    QString found;
    for (ifaddrs* a = list; a && found.isEmpty(); a = a->ifa_next) {
        // An interface may have no address at all, so the null check must come before the family
        // is read.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
            continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if ((ntohl(in->sin_addr.s_addr) >> 24) != 127) {
            char text[INET_ADDRSTRLEN];
            inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
            found = QString::fromLatin1(text);
        }
    }
    freeifaddrs(list);
    return found;
}

}  // namespace

// What a unit's SQL changed or set up must be traceable: everything but a
// plain read is audited, however the statement begins.
TEST_F(DwServerSecurityTest, everyStatementThatIsNotAPlainReadIsAudited)
{
    DwSource dw(server_->endpoint());
    const char* audited[] = {
        "/* note */ insert into dw_note values (1, 'a')",
        "-- note\nupdate dw_note set note = 'b' where id = 1",
        "# note\ndelete from dw_note where id = 2",
        "set @audited_variable = 1",
        "do 1 + 1",
        "prepare audited_statement from 'select 1'",
        "/*!40101 set @audited_executable_comment = 2 */",
        "select 3 into @audited_into",
    };
    const char* reads[] = {"select 4 from dw_note", "  show tables", "describe dw_note"};
    for (const char* sql : audited)
        dw.getDataSet(QString::fromUtf8(sql));
    dw.setDatabase(QString::fromStdString(db_->name()));
    for (const char* sql : reads)
        dw.getDataSet(QString::fromUtf8(sql));
    // Read without waiting, so an entry must be in the file by the time its call has returned.
    const QString audit = server_->auditLog();
    for (const char* sql : audited)
        EXPECT_TRUE(audit.contains(QString::fromUtf8(sql).simplified())) << sql;
    EXPECT_TRUE(audit.contains(QStringLiteral("DW_SetDBName\t") + QString::fromStdString(db_->name())));
    for (const char* sql : reads)
        EXPECT_FALSE(audit.contains(QString::fromUtf8(sql).trimmed())) << sql;
    // Who changed what is for the server's administrators only.
    struct stat file {};
    ASSERT_EQ(stat(server_->auditLogPath().toLocal8Bit().constData(), &file), 0);
    // The mask drops the file type bits; 0600 lets the owner read and write and gives group and
    // others nothing.
    EXPECT_EQ(file.st_mode & 0777, 0600u);
}

// Failed sign-ins are counted per account at a source address: wrong
// passwords sent from elsewhere do not lock the unit out here.
TEST_F(DwServerSecurityTest, wrongPasswordsFromAnotherAddressDoNotLockTheAccountHere)
{
    server_->addUser("unit02", "right-02");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(401, signInFrom("127.0.0.2", server_->port(), "unit02", "wrong"));
    DwSource unit(server_->endpoint("unit02", "right-02"));
    EXPECT_EQ(QStringLiteral("ok"), unit.echo(QStringLiteral("ok")));
}

TEST_F(DwServerSecurityTest, removingAnAccountOrChangingItsPasswordEndsItsSessions)
{
    server_->addUser("unit03", "old-03");
    server_->addUser("unit04", "old-04");
    DwSource changed(server_->endpoint("unit03", "old-03"));
    DwSource removed(server_->endpoint("unit04", "old-04"));
    DwSource bystander(server_->endpoint());
    // Makes sure all three hold a live session before the accounts change; otherwise the refusals
    // below would show only that old passwords fail.
    for (DwSource* dw : {&changed, &removed, &bystander})
        EXPECT_EQ(QStringLiteral("x"), dw->echo(QStringLiteral("x")));

    server_->editUser("passwd", "unit03", "new-03");
    server_->editUser("remove", "unit04");
    // Each signs in again with what it knew, and is refused.
    EXPECT_THROW(changed.echo(QStringLiteral("x")), DatabaseError);
    EXPECT_THROW(removed.echo(QStringLiteral("x")), DatabaseError);
    EXPECT_EQ(QStringLiteral("x"), bystander.echo(QStringLiteral("x")));
    // Shows that unit03 was refused for its old password, not because the account had become
    // unusable.
    DwSource renewed(server_->endpoint("unit03", "new-03"));
    EXPECT_EQ(QStringLiteral("x"), renewed.echo(QStringLiteral("x")));
}

// Without TLS, passwords and session tokens cross the network readable:
// only this computer is served, unless the configuration declares a closed
// network.
TEST_F(DwServerSecurityTest, cleartextFromOutsideLoopbackIsRefusedUnlessAClosedNetworkIsDeclared)
{
    const QString outside = outsideAddress();
    ASSERT_FALSE(outside.isEmpty()) << "this test needs a network address other than loopback";
    // Replaces the whole "listen" object, so the port has to be given again. Listening on all
    // addresses lets the outside connection reach the server, which must then refuse it itself.
    const nlohmann::json anyAddress = {{"listen", {{"address", "0.0.0.0"}, {"port", 0}}}};

    test::DwServerProcess guarded(*db_, {}, {}, anyAddress);
    DwEndpoint remote = guarded.endpoint();
    // A connection to one of the computer's own addresses also comes from that address, so the
    // server sees a client that is not loopback.
    remote.host = outside;
    DwSource stranger(remote);
    try {
        stranger.echo(QStringLiteral("x"));
        ADD_FAILURE() << "served a cleartext client from " << outside.toStdString();
    } catch (const DatabaseError& e) {
        // The mention of https tells the server's refusal from a plain connection failure.
        EXPECT_TRUE(e.message().contains(QStringLiteral("https"))) << e.message().toStdString();
    }
    DwSource local(guarded.endpoint());
    EXPECT_EQ(QStringLiteral("x"), local.echo(QStringLiteral("x")));

    nlohmann::json closedNetwork = anyAddress;
    // The only difference from the guarded server, so the opposite outcome is due to this member.
    closedNetwork["allow_cleartext_network"] = true;
    test::DwServerProcess open(*db_, {}, {}, closedNetwork);
    remote = open.endpoint();
    remote.host = outside;
    DwSource neighbour(remote);
    EXPECT_EQ(QStringLiteral("x"), neighbour.echo(QStringLiteral("x")));
}
