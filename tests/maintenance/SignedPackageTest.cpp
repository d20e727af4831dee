/*
 * Upgrades a database from a signed definition package, through the admin program with a package
 * on disk and through UpgradeStructure with a package downloaded from a portal. The fixture drops
 * ds_month first, so the table's presence afterwards tells whether an upgrade really ran. Refused
 * packages must leave it missing. The portal tests extend the same fixture and add a served
 * folder, a scripted user and a memo of the lines reported.
 */
#include "AdminProcess.h"
#include "LocalDatabase.h"
#include "PortalProcess.h"
#include "ScriptedUi.h"

#include "core/util/DeploymentSettings.h"
#include "core/util/UserError.h"
#include "maintenance/PackageSignature.h"
#include "maintenance/PublishedSchema.h"
#include "maintenance/UpgradeStructure.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::readFile;

// Looks in the connection's current database. A table name occurs there at most once, so the count
// is 1 or 0.
bool hasTable(LocalSource& db, const char* table)
{
    return db.sqlInteger(
               "select count(*) from information_schema.tables where table_schema = database() "
               "and table_name = ?",
               {QString::fromLatin1(table)}) == 1;
}

// The maker's key pair and the published package, signed with it, in a
// folder of the test; a database that lacks ds_month.
class SignedPackageTest : public testing::Test {
protected:
    // Runs before each test on a new fixture, so each test has its own key pair and begins without
    // ds_month, whatever an earlier test built.
    void SetUp() override
    {
        keys = PackageSignature::newKeyPair();
        zip = publishedPackage(test::sourceDir() / "schema" / "system").zip();
        db.source().getDataSet(QStringLiteral("drop table ds_month"));
    }

    // orvane-deploy.ini of a workstation that trusts `publicKey`.
    void trust(const test::TempFolder& folder, const QString& publicKey, const std::string& more = {}) const
    {
        // The extra text follows with no header of its own, so its settings also land in
        // [DEPLOYMENT].
        folder.write("orvane-deploy.ini",
                     "[DEPLOYMENT]\nPACKAGE_PUBLIC_KEY=" + publicKey.toStdString() + "\n" + more);
    }

    PackageSignature::KeyPair keys;
    QByteArray zip;
    test::LocalDatabase db;
    test::TempFolder folder;
};

TEST_F(SignedPackageTest, adminUpgradeRunsASignedPackageAndRefusesAnAlteredOrUnsignedOne)
{
    // The admin program gets the parameters of the fixture's database, so hasTable looks at the
    // same database the upgrade works on.
    test::AdminProcess admin(db.params());
    const QString config = admin.environment().value(QStringLiteral("ORVANE_CONFIG_DIR"));
    const QString secret = QString::fromStdString((folder.path() / "maker.key").string());
    const QString package = QString::fromStdString((folder.path() / "ORVANE_ddl.zip").string());
    folder.write("ORVANE_ddl.zip", zip.toStdString());

    // The secret key goes to the named file and the public key comes back on standard output. This
    // test works with that pair, not with the fixture's keys.
    const auto made = admin.run({"package", "new-key", secret});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QString publicKey = made.out.trimmed();
    EXPECT_EQ(admin.run({"package", "public-key", secret}).out.trimmed(), publicKey);
    // WriteOnly truncates, so this replaces whatever the file held. It must be closed before the
    // next admin run, or the buffered text might not be on disk yet.
    QFile ini(config + QStringLiteral("/orvane-deploy.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[DEPLOYMENT]\nPACKAGE_PUBLIC_KEY=" + publicKey.toLatin1() + "\n");
    ini.close();

    // Unsigned.
    auto refused = admin.run({"upgrade", "--package", package});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("ไม่มีลายมือชื่อ"))) << refused.err.toStdString();

    // The package is signed once, here. The later steps rewrite the zip and never sign again, so
    // the outcome depends on whether its bytes match these.
    ASSERT_EQ(admin.run({"package", "sign", package, "--key", secret}).exitCode, 0);
    // Altered after signing: one byte of the archive's end record.
    QByteArray altered = zip;
    // Flipping the lowest bit always gives a different byte, for example 0 becomes 1, and the
    // archive keeps its length.
    altered[altered.size() - 3] = char(altered[altered.size() - 3] ^ 1);
    folder.write("ORVANE_ddl.zip", altered.toStdString());
    refused = admin.run({"upgrade", "--package", package});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("ไม่ตรงกับเนื้อแฟ้ม"))) << refused.err.toStdString();
    // The refusal must come before any structure change, so the dropped table is still missing.
    EXPECT_FALSE(hasTable(db.source(), "ds_month"));

    // With the signed bytes back in place the earlier signature fits again, and the same command
    // now succeeds.
    folder.write("ORVANE_ddl.zip", zip.toStdString());
    const auto done = admin.run({"upgrade", "--package", package});
    EXPECT_EQ(done.exitCode, 0) << done.err.toStdString();
    EXPECT_TRUE(done.out.contains(QStringLiteral("CREATE TABLE `ds_month`"))) << done.out.toStdString();
    EXPECT_TRUE(hasTable(db.source(), "ds_month"));
}

// The window's upgrade downloads from a real orvane-portal.
class PortalPackageTest : public SignedPackageTest {
protected:
    // The signature is passed separately so that a test can publish one that does not belong to
    // the content or the trusted key.
    void publish(const QByteArray& content, const QString& signature)
    {
        portalFolder.write("packages/ORVANE_ddl.zip", content.toStdString());
        portalFolder.write("packages/ORVANE_ddl.zip.sig", signature.toStdString() + "\n");
    }

    // The settings are written here because they need the port of the running portal. A completed
    // upgrade returns true, a failed download returns false after a message, and a signature that
    // does not fit throws UserError.
    bool upgrade()
    {
        trust(folder, keys.publicKey,
              "SERVICE_BASE_URL=http://127.0.0.1:" + std::to_string(portal.port()) + "/\n");
        const DeploymentSettings deployment =
            DeploymentSettings::load(QString::fromStdString((folder.path() / "orvane-deploy.ini").string()));
        UpgradeStructure window(db.source(), ui, deployment, QStringLiteral("ORVANE"),
                                QString::fromStdString(folder.path().string()),
                                [this](const QString& l) { memo << l; });
        // The window is opened before upgrade is called on it, as a user would have it.
        window.open();
        return window.upgrade();
    }

    // The portal is built from the folder and the database, so it has to be declared after both;
    // it is also destroyed before them.
    test::TempFolder portalFolder;
    test::TestDatabase portalDb{"p"};
    test::PortalProcess portal{portalFolder, test::portalIni(portalDb)};
    test::ScriptedUi ui;
    QStringList memo;
};

TEST_F(PortalPackageTest, signedPackageFromTheServiceUpgrades)
{
    publish(zip, PackageSignature::sign(zip, keys.secretKey));
    // The one scripted answer, a yes, meets the one question the upgrade asks; the list
    // comparisons below would fail on a second question or message.
    ui.confirmAnswers = {true};
    EXPECT_TRUE(upgrade());
    EXPECT_EQ(ui.questions, QStringList{QStringLiteral("ต้องการ Upgrade Structrue ใช่หรือไม่!!!")});
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Done.")});
    EXPECT_TRUE(hasTable(db.source(), "ds_month"));
}

TEST_F(PortalPackageTest, packageSignedByAnotherKeyOrMissingChangesNothing)
{
    // The signature is valid for these bytes but made with a key the workstation does not trust.
    const PackageSignature::KeyPair stranger = PackageSignature::newKeyPair();
    publish(zip, PackageSignature::sign(zip, stranger.secretKey));
    EXPECT_THROW(upgrade(), UserError);
    // The refusal comes before the user is asked to confirm, which is why no answer is scripted.
    EXPECT_TRUE(ui.questions.isEmpty());

    // Only the zip goes; its .sig stays published. This failure is reported through a message and
    // a false result, not an exception.
    std::filesystem::remove(portalFolder.path() / "packages" / "ORVANE_ddl.zip");
    EXPECT_FALSE(upgrade());
    // Comparing the whole list also shows that the refused signature above left no message in the
    // ui.
    EXPECT_EQ(ui.messages,
              QStringList{QStringLiteral("Error Can not download file Check Internet Connection ")});
    EXPECT_FALSE(hasTable(db.source(), "ds_month"));
}

}  // namespace
}  // namespace orvane
