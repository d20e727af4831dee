#include "AdminRun.h"

#include "core/util/StoredPasswordCipher.h"

#include <gtest/gtest.h>

using orvane::test::Admin;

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
