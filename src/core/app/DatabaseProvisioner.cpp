/*
 * Sets up a MySQL server in two steps started by the user: creating the database, then filling it
 * with the base tables and the admin user. Both steps use connect, which reports its own failure,
 * so they simply return false after it. The second step connects with the database name and
 * therefore needs the database to exist already. The session is a local of each step and does not
 * outlast it.
 */
#include "core/app/DatabaseProvisioner.h"

#include "core/app/HisBaseSchema.h"
#include "core/util/UiServices.h"

#include <QStringList>

namespace orvane {

DatabaseProvisioner::DatabaseProvisioner(MysqlParams params, UiServices& ui)
    : params_(std::move(params)), ui_(ui)
{}

bool DatabaseProvisioner::connect(MysqlSession& mysql, bool withDatabase)
{
    MysqlParams params = params_;
    // Works on a copy so that params_ keeps the database name. When the database is still to be
    // created the name is left out, since MySQL refuses a connection that names an unknown
    // database.
    if (!withDatabase)
        params.database.clear();
    try {
        mysql.open(params);
        return true;
    } catch (const DatabaseError& error) {
        ui_.error(QStringLiteral("Connect Error !!!\n") + error.message());
        return false;
    }
}

bool DatabaseProvisioner::createDatabase()
{
    const QString name = params_.database.trimmed();
    // An identifier cannot be a bound parameter, so the name goes into the SQL text between
    // back-quotes; a back-quote inside it would end the quoting early.
    if (name.isEmpty() || name.contains(u'`')) {
        ui_.warning(QStringLiteral("ชื่อ Database ไม่ถูกต้อง"));
        return false;
    }
    MysqlSession mysql;
    if (!connect(mysql, false))
        return false;
    try {
        mysql.execute(
            QStringLiteral("create database `%1` CHARACTER SET tis620 COLLATE tis620_thai_ci").arg(name));
    } catch (const DatabaseError& error) {
        // An existing database is what the user wanted; anything else is shown.
        if (error.code() != 1007) {
            ui_.error(error.message());
            return false;
        }
    }
    ui_.message(QStringLiteral("Done !!! "));
    return true;
}

bool DatabaseProvisioner::createBaseTables()
{
    // Both prompts come before the connection, so a cancelled, empty or mismatched password leaves
    // the server untouched.
    const auto password = ui_.inputPasscode(QStringLiteral("รหัสผ่านของผู้ดูแลระบบ (admin)"));
    if (!password)
        return false;
    if (password->isEmpty()) {
        ui_.warning(QStringLiteral("กรุณากำหนดรหัสผ่านของผู้ดูแลระบบ"));
        return false;
    }
    const auto again = ui_.inputPasscode(QStringLiteral("ยืนยันรหัสผ่านของผู้ดูแลระบบ (admin) อีกครั้ง"));
    if (!again)
        return false;
    if (*again != *password) {
        ui_.warning(QStringLiteral("รหัสผ่านทั้งสองครั้งไม่ตรงกัน"));
        return false;
    }

    MysqlSession mysql;
    if (!connect(mysql, true))
        return false;
    try {
        // MySQL commits each table creation by itself, so a failure part-way leaves the earlier
        // tables in place.
        for (const QString& statement : statementsOf(QString::fromUtf8(kHisBaseSchema)))
            mysql.execute(statement);
        // The password is bound twice, once for each digest column; passweb is the one
        // LoginFlow::signIn compares. With "insert ignore" a row that would duplicate a unique key
        // is skipped without an error.
        mysql.execute(
            QStringLiteral("insert ignore into opduser (loginname, name, password, passweb, accessright) "
                           "values ('admin', 'admin', md5(?), md5(?), '[][ADMIN]')"),
            {*password, *password});
    } catch (const DatabaseError& error) {
        ui_.error(error.message());
        return false;
    }
    ui_.message(QStringLiteral("Done !!! "));
    return true;
}

QStringList DatabaseProvisioner::statementsOf(const QString& script)
{
    QStringList statements;
    QString current;
    // Lines gather in current until one ends in ";". The lines "create table a (", "id int);", "--
    // note" and "select 1" give two statements: the first closes at line two and loses its ";",
    // the comment is dropped, and "select 1" is added after the loop. A ";" inside a line does not
    // split it, so "a; b;" stays one statement.
    for (const QString& line : script.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("--")))
            continue;
        current += line + u'\n';
        if (trimmed.endsWith(u';')) {
            QString statement = current.trimmed();
            statement.chop(1);
            // A line holding only ";" leaves nothing after the chop and adds no statement.
            if (!statement.trimmed().isEmpty())
                statements << statement;
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

}  // namespace orvane
