/*
 * Checks how the portal hands out versions and packages and who may change them. Each test fills a
 * fresh folder with version files, packages and one file that must stay private, then starts a
 * portal on it. Requests go over HTTP with or without a bearer token, and the outcome is read both
 * from the reply and from the files on disk. The suite shares one database, which the
 * configuration needs but these tests do not inspect.
 */
#include "PortalProcess.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// A token and the SHA-256 the configuration keeps of it.
const char kToken[] = "4f1c0d9a6b2e47c1a9f3e8d7c6b5a4f3e2d1c0b9a8f7e6d5c4b3a2f1e0d9c8b7";
// Goes with kToken: replacing the token means replacing this digest too, or the requests that
// should be accepted are refused.
const char kTokenHash[] = "d062628d2c248c5167c57707bc7420cf52ccd3f7f7b23ed5b7ef7e552c11497e";

// The folder is rebuilt for each test, so a version published or a package uploaded in one does
// not reach another.
class PortalPublishing : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db_ = new TestDatabase("portal");
        db_->runSqlFile(sourceDir() / "schema" / "portal" / "hospital_host.sql");
    }
    static void TearDownTestSuite()
    {
        delete db_;
        db_ = nullptr;
    }

    void SetUp() override
    {
        folder_.write("versions/ORVANE.version", "69.12.1.0\n");
        // The trailing newlines here and in the version file are deliberate: the portal must
        // answer without them.
        folder_.write("versions/ORVANE.download", "/silent ORVANE-69.12.1.0.zip\n");
        // Four signature bytes and 18 zeros make 22 bytes, the size of a zip archive with no
        // entries. The length 4 is passed explicitly to fix how many bytes are taken.
        folder_.write("packages/ORVANE_ddl.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
        folder_.write("packages/ORVANE_ddl.zip.sig", "c2lnbmF0dXJl\n");
        // Has no .sig beside it, so it must be refused just like a package that does not exist.
        folder_.write("packages/unsigned.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
        // Lies outside the packages folder. Its text is what the download test searches for in
        // replies to paths that climb out.
        folder_.write("portal-secret.txt", "not for download");
    }

    // The limit of 4096 bytes is what the oversized upload is measured against. Text in `more`
    // lands at the end, still inside the [publish] section unless it opens another.
    std::string ini(const std::string& more = {}) const
    {
        return portalIni(*db_, "[publish]\ntoken_sha256 = " + std::string(kTokenHash) +
                                   "\nupload_max_bytes = 4096\n" + more);
    }

    static httplib::Headers bearer(const std::string& token)
    {
        return {{"Authorization", "Bearer " + token}};
    }

    // The file name is sent unchanged as the client's claim, so tests can pass paths in it.
    static httplib::MultipartFormDataItems package(const std::string& fileName, const std::string& content)
    {
        return {{"zip_file", content, fileName, "application/octet-stream"}};
    }

    static TestDatabase* db_;
    TempFolder folder_;
};

TestDatabase* PortalPublishing::db_ = nullptr;

TEST_F(PortalPublishing, theCurrentVersionAndTheUpdaterCommandAreAnsweredAsPlainText)
{
    PortalProcess portal(folder_, ini());
    auto http = portal.client();
    const auto version = http.Get("/datacenter/active/getcurrentversion.php?program_name=ORVANE");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->status, 200);
    EXPECT_EQ(version->body, "69.12.1.0");
    const auto command = http.Get("/datacenter/active/getdownload.php?program_name=ORVANE");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->body, "/silent ORVANE-69.12.1.0.zip");

    // An unknown program, a name that decodes to ../portal-secret and an empty name must look
    // alike: status 404 and the body "0".
    for (const char* program : {"OTHER", "..%2Fportal-secret", ""}) {
        SCOPED_TRACE(program);
        const auto unknown =
            http.Get(std::string("/datacenter/active/getcurrentversion.php?program_name=") + program);
        ASSERT_TRUE(unknown);
        EXPECT_EQ(unknown->status, 404);
        EXPECT_EQ(unknown->body, "0");
    }
}

TEST_F(PortalPublishing, publishingAVersionNeedsTheToken)
{
    PortalProcess portal(folder_, ini());
    auto http = portal.client();
    // The exe_name decodes to C:\ORVANE\orvane.exe. A publish is a plain GET, so the Authorization
    // header is all that separates a refused call from an accepted one.
    const std::string publish =
        "/datacenter/active/"
        "versionupdate.php?program_name=ORVANE&version=69.12.2.0&exe_name=C%3A%5CORVANE%5Corvane.exe";

    const auto without = http.Get(publish);
    ASSERT_TRUE(without);
    EXPECT_EQ(without->status, 401);
    // The body "1" means success, so a refusal must not carry it.
    EXPECT_NE(without->body, "1");
    // Differs from the real token only in its first character, 4 becoming 5, and keeps the length.
    const auto wrong = http.Get(publish, bearer(std::string(kToken).replace(0, 1, "5")));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 401);
    // Asked after both refusals, to show that neither changed the version.
    EXPECT_EQ(http.Get("/datacenter/active/getcurrentversion.php?program_name=ORVANE")->body, "69.12.1.0");

    const auto accepted = http.Get(publish, bearer(kToken));
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, 200);
    EXPECT_EQ(accepted->body, "1");
    // The same running process must give the new version, so it cannot rely on a value read at
    // start.
    EXPECT_EQ(http.Get("/datacenter/active/getcurrentversion.php?program_name=ORVANE")->body, "69.12.2.0");
    // Publishing also leaves a record in a history file beside the version file.
    EXPECT_NE(readFile(folder_.path() / "versions" / "ORVANE.history").find("69.12.2.0"), std::string::npos);

    // The %0A decodes to a line break, giving a version of two lines. It is sent with the valid
    // token, so the 400 is about the value and not the caller.
    const auto badVersion =
        http.Get("/datacenter/active/versionupdate.php?program_name=ORVANE&version=1.0%0A2.0&exe_name=x",
                 bearer(kToken));
    ASSERT_TRUE(badVersion);
    EXPECT_EQ(badVersion->status, 400);
    EXPECT_EQ(portal.log().find(kToken), std::string::npos);
}

TEST_F(PortalPublishing, withoutAConfiguredTokenNothingCanBePublished)
{
    // This configuration has no [publish] section. The status is then 403 even for the right
    // token, where a wrong token on a configured portal gets 401.
    PortalProcess portal(folder_, portalIni(*db_));
    auto http = portal.client();
    const auto publish =
        http.Get("/datacenter/active/versionupdate.php?program_name=ORVANE&version=70.0.0.0&exe_name=x",
                 bearer(kToken));
    ASSERT_TRUE(publish);
    EXPECT_EQ(publish->status, 403);
    const auto upload = http.Post("/download/upload_file.php", bearer(kToken),
                                  package("ORVANE_ddl.zip", std::string("PK\x03\x04", 4) + "new"));
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->status, 403);
}

TEST_F(PortalPublishing, aSignedPackageAndItsSignatureAreServedByTheirPlainNamesOnly)
{
    PortalProcess portal(folder_, ini());
    auto http = portal.client();
    const auto package = http.Get("/download/web_source/ORVANE_ddl.zip");
    ASSERT_TRUE(package);
    EXPECT_EQ(package->status, 200);
    // Compares against the file on disk, so the archive must arrive byte for byte.
    EXPECT_EQ(package->body, readFile(folder_.path() / "packages" / "ORVANE_ddl.zip"));
    const auto signature = http.Get("/download/web_source/ORVANE_ddl.zip.sig");
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature->status, 200);
    EXPECT_EQ(signature->body, "c2lnbmF0dXJl\n");

    // Covers encoded and plain climbing, a backslash, a hidden name, an absolute path, a missing
    // file and the unsigned package. They share one status, so the reply does not tell which of
    // them exist.
    const char* refused[] = {
        "/download/web_source/..%2Fportal-secret.txt",
        "/download/web_source/../portal-secret.txt",
        "/download/web_source/%2E%2E%2Fportal.ini",
        "/download/web_source/..%5Cportal.ini",
        "/download/web_source/..",
        "/download/web_source/.hidden",
        "/download/web_source/%2Fetc%2Fpasswd",
        "/download/web_source/missing.zip",
        "/download/web_source/unsigned.zip",
    };
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        const auto reply = http.Get(path);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 404);
        EXPECT_EQ(reply->body.find("not for download"), std::string::npos);
        // The word token_sha256 appears in portal.ini, so finding it would mean the configuration
        // had been served.
        EXPECT_EQ(reply->body.find("token_sha256"), std::string::npos);
    }
}

TEST_F(PortalPublishing, uploadingAPackageNeedsTheTokenASafeNameAndAZipWithinTheLimit)
{
    PortalProcess portal(folder_, ini());
    auto http = portal.client();
    const std::string zip = std::string("PK\x03\x04", 4) + "new package";
    const std::string published = readFile(folder_.path() / "packages" / "ORVANE_ddl.zip");
    // Reads the incoming folder, where uploads land apart from the published packages. It is a
    // lambda so that each call sees the current content; readFile gives an empty string while the
    // file does not exist.
    const auto stored = [&] { return readFile(folder_.path() / "packages" / "incoming" / "ORVANE_ddl.zip"); };
    const std::string before = stored();

    const auto without = http.Post("/download/upload_file.php", package("ORVANE_ddl.zip", zip));
    ASSERT_TRUE(without);
    EXPECT_EQ(without->status, 401);
    EXPECT_EQ(stored(), before);

    // The first five have a valid body and a bad name; the last two have a good name and a bad
    // body. The final one is 4 + 8192 = 8196 bytes, over the configured 4096.
    const struct {
        const char* name;
        std::string content;
    } refused[] = {
        {"../ORVANE_ddl.zip.", zip},
        {"..", zip},
        {"../../evil.zip", zip},
        {"..\\..\\evil.zip", zip},
        {"portal.ini", zip},
        {"ORVANE_ddl.zip", "not a zip"},
        {"ORVANE_ddl.zip", std::string("PK\x03\x04", 4) + std::string(8192, 'x')},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const auto reply = http.Post("/download/upload_file.php", bearer(kToken), package(c.name, c.content));
        ASSERT_TRUE(reply);
        // The reasons for refusal differ, so only an error status is required, together with an
        // unchanged stored file.
        EXPECT_GE(reply->status, 400);
        EXPECT_EQ(stored(), before);
    }
    // Looks in the places where a cleaned-up or climbing name could have ended, which the check on
    // ORVANE_ddl.zip alone would miss.
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "portal.ini.zip"));
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "packages" / "incoming" / "evil.zip"));
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "evil.zip"));

    // A full Windows path is accepted and cut to its last part, so the file is stored as
    // ORVANE_ddl.zip.
    const auto accepted =
        http.Post("/download/upload_file.php", bearer(kToken), package("C:\\ORVANE\\ORVANE_ddl.zip", zip));
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, 200);
    EXPECT_EQ(stored(), zip);
    // Unsigned: the published package is still the one offered.
    EXPECT_EQ(http.Get("/download/web_source/ORVANE_ddl.zip")->body, published);
}

}  // namespace
}  // namespace orvane::test
