/*
 * Builds the addresses of the home page and the manual, and supplies the machine's identity as
 * text. The service base is joined to the page name as it stands, so it must already end in a
 * slash.
 */
#include "core/app/HomePage.h"

#include <QSysInfo>
#include <QUrlQuery>

namespace orvane {

QUrl HomePage::address(const QString& serviceBase, const QString& programName, const QString& hospitalCode,
                       const QString& computerId)
{
    QUrl url(serviceBase + QStringLiteral("home_wall.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("program_name"), programName);
    query.addQueryItem(QStringLiteral("hospcode"), hospitalCode);
    query.addQueryItem(QStringLiteral("comp_id"), computerId);
    url.setQuery(query);
    return url;
}

QUrl HomePage::manualAddress(const QString& serviceBase)
{
    return QUrl(serviceBase + QStringLiteral("index.php?m=manual&a=home"));
}

QString machineIdentity()
{
    return QString::fromLatin1(QSysInfo::machineUniqueId());
}

}  // namespace orvane
