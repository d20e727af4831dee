/*
 * Runs the provisioner against a real server: creating the base tables with their first
 * administrator, creating the database itself, and splitting a script into statements. The
 * scripted UI supplies the passwords and collects the messages, and the result is then read from
 * the server over a separate connection.
 */
#include "core/app/DatabaseProvisioner.h"
#include "core/source/LocalSource.h"

#include "AppFixture.h"

using namespace orvane;
using namespace orvane::test;

namespace {

// Provisioning works on a database of its own, not the suite's HIS.
class DatabaseProvisionerTest : public ::testing::Test {
protected:
    // Returns the query's single value as text, which is why the counts below are compared with
    // strings.
    QString count(const QString& sql)
    {
        MysqlSession session;
        session.open(mysqlParamsOf(db_));
        LocalSource source(session);
        return source.sqlString(sql);
    }

    // Not static, so a test starts with an empty database and may count its tables from zero.
    TestDatabase db_{"prov"};
    ScriptedUi ui_;
};

}  // namespace

TEST_F(DatabaseProvisionerTest, creatingTheBaseTablesTwiceLeavesOneAdministrator)
{
    // Two answers for each run, the password and its repetition. The second pair differs on
    // purpose: had the second run replaced the password, the md5 check on "Adm1n" below would
    // fail.
    ui_.inputAnswers = {QStringLiteral("Adm1n"), QStringLiteral("Adm1n"), QStringLiteral("other"),
                        QStringLiteral("other")};
    DatabaseProvisioner provisioner(mysqlParamsOf(db_), ui_);
    EXPECT_TRUE(provisioner.createBaseTables());
    EXPECT_TRUE(provisioner.createBaseTables());
    EXPECT_EQ(ui_.messages, (QStringList{"Done !!! ", "Done !!! "}));
    EXPECT_EQ(count("select count(*) from opduser"), "1");
    // The first administrator keeps the password it was given first.
    EXPECT_EQ(count("select count(*) from opduser where loginname = 'admin' and name = 'admin' and "
                    "accessright = '[][ADMIN]' and passweb = md5('Adm1n') and password = md5('Adm1n') "
                    "and passweb = lower(passweb)"),
              "1");
    EXPECT_EQ(
        count(
            "select count(*) from accessoperation where accessname = 'Access_ADMIN' and rightname = 'ADMIN'"),
        "1");
    // Limited to the current database, as information_schema lists the tables of other schemas
    // too.
    for (const char* table : {"access_menu", "opdconfig", "serial", "sys_var"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from information_schema.tables where table_schema = "
                                       "database() and table_name = '%1'")
                            .arg(table)),
                  "1")
            << table;
}

TEST_F(DatabaseProvisionerTest, theAdministratorsPasswordMustBeGivenTwiceAndNotEmpty)
{
    DatabaseProvisioner provisioner(mysqlParamsOf(db_), ui_);
    // A cancelled prompt ends the run quietly, without a message.
    ui_.inputAnswers = {std::nullopt};
    EXPECT_FALSE(provisioner.createBaseTables());
    EXPECT_TRUE(ui_.messages.isEmpty());

    ui_.inputAnswers = {QString()};
    EXPECT_FALSE(provisioner.createBaseTables());
    ui_.inputAnswers = {QStringLiteral("one"), QStringLiteral("two")};
    EXPECT_FALSE(provisioner.createBaseTables());
    // One message for the empty password and one for the pair that differs; the cancel added none.
    EXPECT_EQ(ui_.messages.size(), 2);
    // No table at all exists, so the password is settled before anything is created.
    EXPECT_EQ(count("select count(*) from information_schema.tables where table_schema = database()"), "0");
}

TEST_F(DatabaseProvisionerTest, createsTheDatabaseBackQuotedWithTheThaiCharacterSetAndAcceptsAnExistingOne)
{
    MysqlParams params = mysqlParamsOf(db_);
    // The blank makes the name invalid unless it is back-quoted in the statement.
    params.database = QString::fromStdString(db_.name()) + QStringLiteral(" new");
    DatabaseProvisioner provisioner(params, ui_);
    EXPECT_TRUE(provisioner.createDatabase());
    EXPECT_TRUE(provisioner.createDatabase());
    EXPECT_EQ(ui_.messages, (QStringList{"Done !!! ", "Done !!! "}));
    const QString charset =
        count(QStringLiteral("select default_character_set_name from information_schema.schemata "
                             "where schema_name = '%1'")
                  .arg(params.database));
    MysqlSession session;
    session.open(mysqlParamsOf(db_));
    // This database is not db_, so the test drops it itself, after reading the character set,
    // because its schemata row disappears with it.
    session.execute(QStringLiteral("drop database `%1`").arg(params.database));
    EXPECT_EQ(charset, "tis620");
}

TEST_F(DatabaseProvisionerTest, refusesANameWithABackQuoteAndReportsAFailedConnection)
{
    MysqlParams params = mysqlParamsOf(db_);
    // A back quote would end the quoted name and let the rest run as SQL, so the name is refused
    // with a message.
    params.database = QStringLiteral("x`; drop database y; `");
    EXPECT_FALSE(DatabaseProvisioner(params, ui_).createDatabase());
    ASSERT_EQ(ui_.messages.size(), 1);

    params = mysqlParamsOf(db_);
    // The name is valid again here, so the failure comes from the connection.
    params.password = QStringLiteral("wrong");
    ui_.messages.clear();
    EXPECT_FALSE(DatabaseProvisioner(params, ui_).createDatabase());
    ASSERT_EQ(ui_.messages.size(), 1);
    EXPECT_TRUE(ui_.messages[0].startsWith("Connect Error !!!\n")) << ui_.messages[0].toStdString();
}

TEST(ProvisioningScript, splitsStatementsAtSemicolonsThatEndALine)
{
    // Three semicolons must not split: the one inside the comment and the quoted default sit
    // within a line. The comment line is dropped, the closing semicolons are removed, and the
    // insert keeps its inner line break.
    const QStringList statements = DatabaseProvisioner::statementsOf(
        "-- a comment; with a semicolon\ncreate table a (x varchar(3) default ';');\n\ninsert into a values\n"
        "('1');\n");
    EXPECT_EQ(statements,
              (QStringList{"create table a (x varchar(3) default ';')", "insert into a values\n('1')"}));
}
