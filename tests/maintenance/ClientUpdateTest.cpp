/*
 * Downloads a signed client package from a real portal process and checks what is accepted and
 * what is refused, first by calling ClientUpdate::fetch in this process, then by running the
 * orvane-update program. The fixture writes the package and its signature into the folder the
 * portal serves and then starts the portal. The tests vary the name or the public key, or
 * overwrite the served file while the portal runs.
 */
#include "PortalProcess.h"

#include "core/util/UserError.h"
#include "maintenance/ClientUpdate.h"
#include "maintenance/PackageSignature.h"
#include "maintenance/ServiceClient.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// One name serves the published file, its .sig neighbour and the --package argument, so a change
// here keeps the three in step.
const char kDeb[] = "orvane_69.12.2.0_amd64.deb";

// A real orvane-portal offering the client's package, signed by the maker.
class ClientUpdateTest : public testing::Test {
protected:
    ClientUpdateTest()
    {
        content = QByteArray("!<arch>\ndebian-binary   the client\n");
        portalFolder.write(std::string("packages/") + kDeb, content.toStdString());
        // The signature covers exactly the bytes of content; a test that rewrites the package and
        // leaves this file alone gets a mismatch.
        portalFolder.write(std::string("packages/") + kDeb + ".sig",
                           PackageSignature::sign(content, keys.secretKey).toStdString());
        portal = std::make_unique<test::PortalProcess>(portalFolder, test::portalIni(portalDb));
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(portal->port()); }
    QString fetch(const QString& name, const QString& publicKey)
    {
        return ClientUpdate::fetch(ServiceClient(url()), name, publicKey,
                                   QString::fromStdString(download.path().string()));
    }

    // Order matters: keys exist before the constructor body signs with them, and portal, declared
    // last, is destroyed first, while its folder and database still exist.
    PackageSignature::KeyPair keys = PackageSignature::newKeyPair();
    QByteArray content;
    test::TempFolder portalFolder;
    test::TempFolder download;
    test::TestDatabase portalDb{"p"};
    std::unique_ptr<test::PortalProcess> portal;
};

TEST_F(ClientUpdateTest, signedPackageIsFetchedAndAnythingElseRefused)
{
    const QString path = fetch(QString::fromLatin1(kDeb), keys.publicKey);
    EXPECT_EQ(test::readFile(path.toStdString()), content.toStdString());

    // Each row changes either the name or the key of the accepted call above. "0" is what the
    // version window hands the updater when the service cannot be reached.
    const struct {
        QString name;
        QString publicKey;
        QString reason;
    } refused[] = {
        {QStringLiteral("0"), keys.publicKey, QStringLiteral("ไม่ได้ระบุแฟ้มติดตั้ง")},
        {QStringLiteral("../portal.ini"), keys.publicKey, QStringLiteral("ไม่ใช่แฟ้ม .deb")},
        {QStringLiteral("missing_1.0_amd64.deb"), keys.publicKey, QStringLiteral("ดาวน์โหลด")},
        {QString::fromLatin1(kDeb), PackageSignature::newKeyPair().publicKey,
         QStringLiteral("ไม่ตรงกับเนื้อแฟ้ม")},
        {QString::fromLatin1(kDeb), QString(), QStringLiteral("PACKAGE_PUBLIC_KEY")},
    };
    for (const auto& c : refused) {
        try {
            // A fetch that returns runs on to ADD_FAILURE, which records the row and lets the loop
            // go on to the next one.
            fetch(c.name, c.publicKey);
            ADD_FAILURE() << "accepted " << c.name.toStdString();
        } catch (const UserError& error) {
            EXPECT_TRUE(error.message().contains(c.reason)) << error.message().toStdString();
        }
    }
}

TEST_F(ClientUpdateTest, updaterRefusesAnAlteredPackageAndSaysHowToInstallWithoutPkexec)
{
    test::TempFolder config;
    config.write("orvane-deploy.ini", "[DEPLOYMENT]\nSERVICE_BASE_URL=" + url().toStdString() +
                                          "\nPACKAGE_PUBLIC_KEY=" + keys.publicKey.toStdString() + "\n");
    test::TempFolder emptyPath;  // no pkexec on this PATH
    // Each call starts a new process, so the second run downloads again and sees what the portal
    // serves by then.
    const auto run = [&] {
        QProcess updater;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVANE_CONFIG_DIR"), QString::fromStdString(config.path().string()));
        env.insert(QStringLiteral("PATH"), QString::fromStdString(emptyPath.path().string()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("DISPLAY"));
        updater.setProcessEnvironment(env);
        updater.start(QStringLiteral(ORVANE_BIN_DIR "/orvane-update"),
                      {QStringLiteral("--package"), QString::fromLatin1(kDeb)});
        // The limit is 60 seconds. This is EXPECT because an ASSERT needs a function returning
        // void, and the lambda returns a pair.
        EXPECT_TRUE(updater.waitForFinished(60000));
        return std::pair{updater.exitCode(), QString::fromUtf8(updater.readAllStandardError())};
    };
    const auto [manual, told] = run();
    // Exit code 2 means the package was accepted but is left to the user to install; a refusal
    // gives 1. The slash after "install" shows that the command carries an absolute path.
    EXPECT_EQ(manual, 2) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("sudo apt-get install /"))) << told.toStdString();

    // One byte is appended and the .sig stays as it was, so the signature no longer fits the file.
    portalFolder.write(std::string("packages/") + kDeb, content.toStdString() + "x");
    const auto [altered, why] = run();
    EXPECT_EQ(altered, 1);
    EXPECT_TRUE(why.contains(QStringLiteral("ไม่ตรงกับเนื้อแฟ้ม"))) << why.toStdString();
}

}  // namespace
}  // namespace orvane
