/*
 * Fetches the portal's HTML pages from a real process and searches the markup for text that must
 * or must not be there. Each test makes its own database, because the tables present are part of
 * what is tested, and writes version and news files into a fresh folder before the process starts.
 * Two further tests cover serving over TLS and ending on a stop signal.
 */
#include "PortalProcess.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orvane::test {
namespace {

class PortalPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_.write("versions/ORVANE.version", "69.12.1.0\n");
        // The script tag is bait: the home page test checks that it does not reach the page as
        // markup.
        folder_.write("news/news.md", "# ข่าว\n\n- ปิดระบบปรับปรุงวันเสาร์ <script>alert(1)</script>\n");
    }

    // Accepts a bare name or a full path. The tests that pass "manual" never create that folder,
    // so the home page has to work without it.
    std::string ini(const TestDatabase& db, const std::string& manualFolder) const
    {
        return portalIni(db, "[folders]\nmanual = " + manualFolder + "\n");
    }

    TempFolder folder_;
};

TEST_F(PortalPages, theHomePageNamesTheUnitInThaiWithTheVersionAndTheNews)
{
    TestDatabase db("portal");
    db.runSqlFile(sourceDir() / "schema" / "portal" / "hospital_host.sql");
    // Type and name are separate columns, and the page must show them joined by a space.
    db.runSql(
        "create table hospcode (hospcode varchar(5) primary key, hosptype varchar(100), name varchar(200))"
        " default charset=tis620;"
        "insert into hospcode values ('10953', 'โรงพยาบาลส่งเสริมสุขภาพตำบล', 'บ้านหนองบัว');");
    PortalProcess portal(folder_, ini(db, "manual"));
    // The %7B and %7D in comp_id are encoded braces, so the portal receives {A1B2}.
    const auto page =
        portal.client().Get("/home_wall.php?program_name=ORVANE&hospcode=10953&comp_id=%7BA1B2%7D");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->body.find("โรงพยาบาลส่งเสริมสุขภาพตำบล บ้านหนองบัว"), std::string::npos);
    EXPECT_NE(page->body.find("69.12.1.0"), std::string::npos);
    EXPECT_NE(page->body.find("ปิดระบบปรับปรุงวันเสาร์"), std::string::npos);
    EXPECT_EQ(page->body.find("<script>"), std::string::npos);
    // Inside HTML the & of a link has to be written as &amp;, so the escaped form is searched for.
    EXPECT_NE(page->body.find("index.php?m=manual&amp;a=home"), std::string::npos);

    // The code decodes to <b>99, which has no row. The page falls back to showing the code itself,
    // and must escape it because it comes from the request.
    const auto unknown =
        portal.client().Get("/home_wall.php?program_name=ORVANE&hospcode=%3Cb%3E99&comp_id=x");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 200);
    EXPECT_NE(unknown->body.find("&lt;b&gt;99"), std::string::npos);
    EXPECT_EQ(unknown->body.find("<b>99"), std::string::npos);
}

TEST_F(PortalPages, withoutAHospcodeTableTheHomePageShowsTheCode)
{
    TestDatabase db("portal");
    // Only hospital_host is loaded, so looking up the name meets a missing table. The page must
    // still answer 200.
    db.runSqlFile(sourceDir() / "schema" / "portal" / "hospital_host.sql");
    PortalProcess portal(folder_, ini(db, "manual"));
    const auto page = portal.client().Get("/home_wall.php?program_name=ORVANE&hospcode=10953&comp_id=x");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("<font color=\"#ffffff\">10953</font></h1>"), std::string::npos);
}

TEST_F(PortalPages, theManualShowsEveryChapterOfTheRepositoryWithATableOfContents)
{
    TestDatabase db("portal");
    // The manual is read from the source tree by its full path. No schema is loaded, so this page
    // cannot depend on a table.
    PortalProcess portal(folder_, ini(db, (sourceDir() / "docs" / "manual").string()));
    const auto page = portal.client().Get("/index.php?m=manual&a=home");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("สารบัญ"), std::string::npos);
    // Each chapter needs both halves: the link in the table of contents and the section it points
    // to. Renaming a chapter's anchor in the manual means changing this list.
    for (const char* anchor :
         {"requisition", "receiving", "issuing", "month-end", "stock-card", "printing", "settings"}) {
        SCOPED_TRACE(anchor);
        EXPECT_NE(page->body.find(std::string("href=\"#") + anchor + "\""), std::string::npos);
        EXPECT_NE(page->body.find(std::string("<section id=\"") + anchor + "\">"), std::string::npos);
    }
    const auto other = portal.client().Get("/index.php?m=admin&a=home");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 404);
}

TEST_F(PortalPages, overHttpsWhenACertificateIsConfigured)
{
    const auto cert = folder_.path() / "portal.crt";
    const auto key = folder_.path() / "portal.key";
    // Needs the openssl program on the machine. The address goes into subjectAltName because the
    // client below verifies the certificate against 127.0.0.1.
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
        "subjectAltName=IP:127.0.0.1 -keyout " +
        key.string() + " -out " + cert.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    TestDatabase db("portal");
    // The ini gives bare file names, which are found in the folder that holds portal.ini.
    PortalProcess portal(folder_, portalIni(db, {}, "tls_cert = portal.crt\ntls_key = portal.key\n"));
    httplib::SSLClient https("127.0.0.1", portal.port());
    // The certificate is self-signed, so it also acts as the authority that vouches for it.
    https.set_ca_cert_path(cert.c_str());
    https.enable_server_certificate_verification(true);
    const auto version = https.Get("/datacenter/active/getcurrentversion.php?program_name=ORVANE");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->body, "69.12.1.0");

    auto plainHttp = portal.client();
    // With TLS configured the port no longer answers plain HTTP, so the result holds no reply at
    // all.
    EXPECT_FALSE(plainHttp.Get("/datacenter/active/getcurrentversion.php?program_name=ORVANE"));
}

TEST_F(PortalPages, aStopSignalEndsTheServiceCleanly)
{
    TestDatabase db("portal");
    PortalProcess portal(folder_, ini(db, "manual"));
    ASSERT_TRUE(portal.client().Get("/home_wall.php?program_name=ORVANE&hospcode=1&comp_id=x"));
    // stop() returns -1 for a process killed by the signal, so 0 means the program caught SIGTERM
    // and exited by itself.
    EXPECT_EQ(portal.stop(), 0);
    EXPECT_NE(portal.log().find("orvane-portal stopped"), std::string::npos);
}

}  // namespace
}  // namespace orvane::test
