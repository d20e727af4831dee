/*
 * Cuts any scheme prefix off a server's host and builds its sign-in label, leaving the password
 * out.
 */
#include "online/DwEndpoint.h"

namespace orvane {

QString DwEndpoint::hostName() const
{
    const qsizetype scheme = host.indexOf(QLatin1String("://"));
    return scheme < 0 ? host : host.mid(scheme + 3);
}

QString DwEndpoint::label() const
{
    return user + QLatin1Char('@') + host + QLatin1Char(':') + QString::number(port);
}

}  // namespace orvane
