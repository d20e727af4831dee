#include "core/util/StoredPasswordCipher.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>

namespace {

// Runs the real orvane-admin of this build on a settings folder of the
// test's own; `input` goes to its standard input.
struct Admin {
    QTemporaryDir dir;
    int exitCode = -1;
    QString out;
    QString err;

    void run(const QStringList& args, const QByteArray& input = {})
    {
        const auto self = std::filesystem::read_symlink("/proc/self/exe");
        QProcess admin;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ORVANE_CONFIG_DIR", dir.path());
        env.insert("ORVANE_KEY_PHRASE", "admin secrets test");
        admin.setProcessEnvironment(env);
        admin.start(
            QString::fromStdString((self.parent_path().parent_path() / "bin" / "orvane-admin").string()),
            args);
        ASSERT_TRUE(admin.waitForStarted(10000));
        admin.write(input);
        admin.closeWriteChannel();
        ASSERT_TRUE(admin.waitForFinished(30000));
        exitCode = admin.exitCode();
        out = QString::fromUtf8(admin.readAllStandardOutput()).trimmed();
        err = QString::fromUtf8(admin.readAllStandardError());
    }
};

}  // namespace

// A command line is visible to every user of the machine (ps, /proc): a
// secret given there is refused, and "-" reads it from standard input.
TEST(AdminSecrets, aSecretComesFromStandardInputOnly)
{
    Admin admin;
    admin.run({"encipher", "hunter2"});
    EXPECT_NE(admin.exitCode, 0);
    EXPECT_TRUE(admin.out.isEmpty());
    admin.run({"settings", "set", "SECURITY", "PASSWORD", "hunter2", "--secret"});
    EXPECT_NE(admin.exitCode, 0);
    EXPECT_FALSE(QFile::exists(admin.dir.filePath("ORVANE-WIN32.ini")));

    const orvane::StoredPasswordCipher cipher(QStringLiteral("admin secrets test"));
    admin.run({"encipher", "-"}, "hunter2\n");
    ASSERT_EQ(admin.exitCode, 0) << admin.err.toStdString();
    EXPECT_EQ(cipher.decipher(admin.out), QString("hunter2"));
    admin.run({"settings", "set", "SECURITY", "PASSWORD", "-", "--secret"}, "hunter2\n");
    ASSERT_EQ(admin.exitCode, 0) << admin.err.toStdString();
    admin.run({"settings", "get", "SECURITY", "PASSWORD", "--secret"});
    EXPECT_EQ(admin.out, "set");
}
