/*
 * Tests PgSession, which keeps a main and an image connection, against a PostgreSQL server named
 * by environment variables or local defaults. The suite creates a database named after the process
 * and drops it at the end, both through a separate administrative connection. Tests either open
 * the two connections from a settings file or open just the main one directly from parameters.
 * They then check the rows, the error texts and the lines handed to the trace sink.
 */
#include "core/db/DatabaseError.h"
#include "core/db/PgSession.h"
#include "core/db/TraceSink.h"
#include "core/util/Settings.h"
#include "core/util/StoredPasswordCipher.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

#include <unistd.h>
#include <cstdlib>

using namespace orvane;

namespace {

QString env(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset and gives the fallback.
    return QString::fromLocal8Bit(v && *v ? v : fallback);
}

PgParams serverParams(const QString& database)
{
    return {env("ORVANE_PG_HOST", "127.0.0.1"), env("ORVANE_PG_PORT", "55432").toUInt(), database,
            env("ORVANE_PG_USER", "orvane"), env("ORVANE_PG_PASSWORD", "orvane-dev")};
}

struct Lines : TraceSink {
    QStringList lines;
    // New lines go to the front, so index 0 is the latest statement.
    void addLine(const QString& line) override { lines.prepend(line); }
};

// A fresh PostgreSQL database for the suite, on the private server.
class PgSessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process id keeps test runs on the same server from using each other's database.
        name_ = QStringLiteral("pgsession_%1").arg(getpid());
        PgConnection admin;
        // The connection goes to the "postgres" database because the suite's own does not exist
        // yet, and PostgreSQL cannot drop a database from a connection inside it.
        ASSERT_TRUE(admin.open(serverParams("postgres"))) << admin.lastError().toStdString();
        admin.run("create database " + name_, {}, "not connected");
    }
    static void TearDownTestSuite()
    {
        PgConnection admin;
        if (admin.open(serverParams("postgres")))
            admin.run("drop database if exists " + name_, {}, "not connected");
    }

    Settings settingsFor(const PgParams& main, const PgParams* image)
    {
        // Each call writes a new file, hosos-1.ini, then hosos-2.ini. Otherwise the IMAGE section
        // of an earlier call would still be there for a later one that passes null for image.
        Settings settings(dir_.filePath(QStringLiteral("hosos-%1.ini").arg(++files_)));
        auto write = [&](const QString& section, const PgParams& p) {
            settings.setValue(section, "DB_SERVER", p.host);
            settings.setValue(section, "DB_PORT", QString::number(p.port));
            settings.setValue(section, "DB_NAME", p.database);
            settings.setValue(section, "USERNAME", p.user);
            settings.setSecret(section, "PASSWORD", p.password, cipher_);
        };
        write("SECURITY", main);
        if (image)
            write("IMAGE", *image);
        return settings;
    }

    inline static QString name_;
    int files_ = 0;
    QTemporaryDir dir_;
    StoredPasswordCipher cipher_{"pg key phrase"};
    PgSession session_;
};

}  // namespace

TEST_F(PgSessionTest, opensBothConnectionsFromTheSettingsFile)
{
    const PgParams main = serverParams(name_);
    EXPECT_TRUE(session_.open(settingsFor(main, &main), &cipher_).isEmpty());
    EXPECT_TRUE(session_.main().isOpen());
    EXPECT_TRUE(session_.image().isOpen());
    EXPECT_EQ(session_.getImageDataSet("select current_database()").text(0, 0), name_);
}

TEST_F(PgSessionTest, failuresGiveTheirMessages)
{
    PgParams wrong = serverParams(name_);
    wrong.password = "wrong";
    // Each failed connection adds one message, the main one first; open() returns them and does
    // not throw.
    EXPECT_EQ(session_.open(settingsFor(wrong, &wrong), &cipher_),
              QStringList({"PostSQL Not Connect", "Image DB Not Connect"}));
    try {
        session_.getDataSet("select 1");
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), "PostSQL Not Connect");
    }
    // A missing IMAGE section is no failure: the list of messages is empty. The image connection
    // just stays closed, and a statement sent to it throws.
    EXPECT_EQ(session_.open(settingsFor(serverParams(name_), nullptr), &cipher_), QStringList());
    EXPECT_FALSE(session_.image().isOpen());
    EXPECT_THROW(session_.getImageDataSet("select 1"), DatabaseError);
}

TEST_F(PgSessionTest, statementsUseTheQuoteConversionBoundValuesAndTrace)
{
    ASSERT_TRUE(session_.openMain(serverParams(name_)));
    Lines trace;
    session_.setTraceSink(&trace);
    // The temporary table belongs to this connection, so the later statements must use the same
    // session. A statement without a result set has 0 columns.
    EXPECT_EQ(session_.getDataSet("create temp table users (login text primary key, name text, born date)")
                  .columnCount(),
              0);
    session_.getDataSet("  insert into users values (?, ?, ?)",
                        {QString("a^b"), QString::fromUtf8("สมชาย"), QDate(1990, 5, 6)});
    // Double quotes become single ones and ^^ becomes a double quote, so the literal sent is
    // 'x"y'. The bound a^b above is a value with a single caret and is stored unchanged.
    session_.getDataSet("insert into users values (\"x^^y\", null, null)");
    // The first row is found by the bound login and the second by its null name; the ordering
    // fixes which comes first.
    const PgResult rows = session_.getDataSet(
        "select login, name, born, \"a^^b\" as q from users where login=? or name is null order by login",
        {QString("a^b")});
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.text(0, 0), "a^b");
    EXPECT_EQ(rows.text(0, 1), QString::fromUtf8("สมชาย"));
    EXPECT_EQ(rows.text(0, 2), "1990-05-06");
    EXPECT_EQ(rows.text(0, 3), "a\"b");
    EXPECT_EQ(rows.text(1, 0), "x\"y");
    EXPECT_TRUE(rows.isNull(1, 1));
    EXPECT_EQ(rows.columnName(3), "q");
    ASSERT_EQ(trace.lines.size(), 4);
    EXPECT_TRUE(trace.lines.front().startsWith("POSSQL:"));
    // Four statements were sent and the newest is at index 0, so index 1 is the second insert. It
    // is traced as sent, after the quote conversion.
    EXPECT_TRUE(trace.lines[1].endsWith(":insert into users values ('x\"y', null, null)"));
}

TEST_F(PgSessionTest, aStatementErrorCarriesTheServersMessage)
{
    ASSERT_TRUE(session_.openMain(serverParams(name_)));
    try {
        session_.getDataSet("select * from no_such_table");
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("no_such_table")) << e.message().toStdString();
        EXPECT_EQ(e.sqlState(), "42P01");
    }
}
