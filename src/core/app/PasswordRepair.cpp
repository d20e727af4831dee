#include "core/app/PasswordRepair.h"

#include "core/db/PgSession.h"
#include "core/util/Tis620Codec.h"
#include "core/util/UiServices.h"

namespace orvane {

namespace {

// The PostgreSQL rows as a record set of text columns, for the same grid.
RecordSet textRecordSet(const PgResult& result)
{
    std::vector<FieldDef> fields;
    for (int c = 0; c < result.columnCount(); ++c) {
        FieldDef field;
        field.name = result.columnName(c);
        fields.push_back(field);
    }
    RecordSet rows(std::move(fields));
    for (int r = 0; r < result.rowCount(); ++r) {
        std::vector<QVariant> values;
        for (int c = 0; c < result.columnCount(); ++c)
            values.push_back(result.isNull(r, c) ? QVariant() : QVariant(result.text(r, c)));
        rows.appendRow(values, false);
    }
    rows.first();
    return rows;
}

}  // namespace

PasswordRepair::PasswordRepair(DataSource& his, UiServices& ui, bool upperCaseDigest)
    : mysql_(&his), ui_(ui), upperCaseDigest_(upperCaseDigest)
{}

PasswordRepair::PasswordRepair(PgSession& his, UiServices& ui) : pg_(&his), ui_(ui) {}

RecordSet PasswordRepair::run(const QString& sql, const SqlParams& params)
{
    return pg_ ? textRecordSet(pg_->getDataSet(sql, params)) : mysql_->getDataSet(sql, params);
}

void PasswordRepair::reload()
{
    users_ = run(QStringLiteral("select * from opduser order by loginname"));
}

void PasswordRepair::setPassword(const QString& loginName, const QString& newPassword)
{
    const QString password = newPassword.trimmed();
    // The MySQL session would name the refused character in its error.
    if (mysql_)
        tis620::encodeSecret(password);
    const QString digest = upperCaseDigest_ ? QStringLiteral("upper(md5(?))") : QStringLiteral("md5(?)");
    run(QStringLiteral("update opduser set passweb = %1 where loginname = ?").arg(digest),
        {password, loginName});
    ui_.message(QStringLiteral("Done !!!"));
    reload();
}

}  // namespace orvane
