/*
 * Asks a web service for a version string with one GET request and returns the trimmed body. The
 * address is checked first, the request path and query are encoded, and the client is then opened
 * on the scheme, host and port alone. Every early exit and any standard exception end in the same
 * "0", so callers get no reason for a failure.
 */
#include "core/source/GetCurrentVersion.h"

#include <QUrl>
#include <QUrlQuery>

#include <httplib.h>

namespace orvane {

QString getCurrentVersion(const QString& serviceBaseUrl, const QString& programName,
                          std::chrono::seconds timeout)
{
    const QString failed = QStringLiteral("0");
    try {
        QUrl url(serviceBaseUrl);
        if (!url.isValid() || url.host().isEmpty() ||
            (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
            return failed;
        // The base may have a path of its own, with or without a final slash: "/app" and "/app/"
        // both lead to "/app/datacenter/active/getcurrentversion.php".
        QString path = url.path();
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("program_name"), programName);
        const std::string target =
            QUrl(path + QStringLiteral("datacenter/active/getcurrentversion.php")).toEncoded().toStdString() +
            "?" + query.query(QUrl::FullyEncoded).toStdString();

        const int defaultPort = url.scheme() == QLatin1String("https") ? 443 : 80;
        httplib::Client client((url.scheme() + QStringLiteral("://") + url.host() + QLatin1Char(':') +
                                QString::number(url.port(defaultPort)))
                                   .toStdString());
        // Each phase has its own limit, so a slow call can take longer overall than the timeout
        // given.
        client.set_connection_timeout(timeout);
        client.set_read_timeout(timeout);
        client.set_write_timeout(timeout);
        const httplib::Headers headers{{"Accept", "text/html, */*"},
                                       {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}};
        const auto reply = client.Get(target, headers);
        // The reply is empty when no HTTP answer arrived, so it must be tested before its status
        // is read.
        if (!reply || reply->status != 200)
            return failed;
        return QString::fromUtf8(reply->body).trimmed();
    } catch (const std::exception&) {
        return failed;
    }
}

}  // namespace orvane
