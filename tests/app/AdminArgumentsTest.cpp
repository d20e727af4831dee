#include "AdminRun.h"

#include <gtest/gtest.h>

using orvane::test::Admin;

// A statement's `?` placeholders and its --param values must pair up before
// anything is sent: an unpaired `?` would reach the server as text, a spare
// value would be dropped without a word. Exit code 2 is a usage error; a
// statement that fits goes on to connect (and fails here, with no database
// configured, in another way).
TEST(AdminArguments, aStatementsPlaceholdersAndParamsMustPairUp)
{
    const struct {
        QStringList args;
        bool fits;
    } cases[] = {
        {{"sql", "select ?"}, false},
        {{"sql", "select 1", "--param", "x"}, false},
        {{"sql", "select ?, ?", "--param", "x"}, false},
        {{"sql", "select \"?\", ? -- ?", "--param", "x"}, true},
        {{"dw-sql", "select ?", "--dw-host", "127.0.0.1", "--dw-port", "1", "--dw-user", "u"}, false},
        {{"dw-sql", "select ?", "--param", "1", "--dw-host", "127.0.0.1", "--dw-port", "1", "--dw-user", "u"},
         true},
    };
    Admin admin;
    for (const auto& c : cases) {
        admin.run(c.args, "pw\n");
        if (c.fits) {
            EXPECT_NE(admin.exitCode, 2) << c.args.join(' ').toStdString() << admin.err.toStdString();
        } else {
            EXPECT_EQ(admin.exitCode, 2) << c.args.join(' ').toStdString();
            EXPECT_TRUE(admin.err.contains("placeholder")) << admin.err.toStdString();
        }
    }
}
