/*
 * Fetches the home page with one blocking GET. A bad address, a failed connection, a status other
 * than 200 and an exception all give nullopt, so the caller cannot tell them apart.
 */
#include "core/app/HomePageText.h"

#include <httplib.h>

namespace orvane {

std::optional<QString> fetchHomePage(const QUrl& address)
{
    const bool https = address.scheme() == QLatin1String("https");
    if (!address.isValid() || address.host().isEmpty() ||
        (!https && address.scheme() != QLatin1String("http")))
        return std::nullopt;
    try {
        // The client takes scheme, host and port in one string. An https address without a port
        // gets 443, an http one 80; an explicit 8080 is kept.
        httplib::Client client((address.scheme() + QStringLiteral("://") + address.host() + u':' +
                                QString::number(address.port(https ? 443 : 80)))
                                   .toStdString());
        // The limit applies separately to connecting and to reading, so the whole call can take
        // longer than three seconds.
        const auto timeout = std::chrono::seconds(3);
        client.set_connection_timeout(timeout);
        client.set_read_timeout(timeout);
        const httplib::Headers headers{{"Cache-Control", "no-cache"}, {"Pragma", "no-cache"}};
        const std::string target =
            address.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority).toStdString();
        // An address without a path encodes to an empty target, but an HTTP request needs at least
        // "/".
        const auto reply = client.Get(target.empty() ? "/" : target, headers);
        if (!reply || reply->status != 200)
            return std::nullopt;
        return QString::fromUtf8(reply->body);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace orvane
