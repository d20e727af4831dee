#include "core/app/PasswordRepair.h"

#include "core/source/DataSource.h"
#include "core/util/UiServices.h"

namespace orvane {

PasswordRepair::PasswordRepair(DataSource& his, UiServices& ui, bool upperCaseDigest)
    : his_(his), ui_(ui), upperCaseDigest_(upperCaseDigest)
{}

void PasswordRepair::reload()
{
    users_ = his_.getDataSet(QStringLiteral("select * from opduser order by loginname"));
}

void PasswordRepair::setPassword(const QString& loginName, const QString& newPassword)
{
    const QString digest = upperCaseDigest_ ? QStringLiteral("upper(md5(?))") : QStringLiteral("md5(?)");
    his_.getDataSet(QStringLiteral("update opduser set passweb = %1 where loginname = ?").arg(digest),
                    {newPassword.trimmed(), loginName});
    ui_.message(QStringLiteral("Done !!!"));
    reload();
}

}  // namespace orvane
