/*
 * Sends GET and multipart POST requests to one web service with cpp-httplib. For each request a
 * helper splits the base address into a connection and a path, so no connection is shared between
 * calls; the object holds only the address, the timeout and the token. The two kinds of request
 * differ in how they fail: a GET turns every failure into an empty result, while a POST throws
 * with the reason.
 */
#include "maintenance/ServiceClient.h"

#include <QUrl>

#include <httplib.h>

#include <memory>
#include <stdexcept>

namespace orvane {

namespace {

// Requests carry the user agent the earlier clients sent.
const char* const kUserAgent = "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 6.0; SLCC1";

struct Target {
    std::unique_ptr<httplib::Client> client;
    std::string path;
};

// The client and the path of a request; nothing when the base address is
// not an http(s) address.
std::optional<Target> targetOf(const QString& baseUrl, const QString& path, const ServiceClient::Query& query,
                               std::chrono::seconds timeout)
{
    const QUrl url(baseUrl);
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return std::nullopt;
    QString base = url.path();
    // Relative paths are appended as text, so the slash matters: base "/app" and "api/x" give
    // "/app/api/x", and without it "/appapi/x".
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    std::string target = QUrl(base + path).toEncoded().toStdString();
    if (!query.isEmpty()) {
        QByteArrayList pairs;
        // Key and value are encoded separately, so "&", "=" or "+" inside a value cannot be taken
        // for a separator: "a&b" is sent as "a%26b".
        for (const auto& [key, value] : query)
            pairs << QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
        target += "?" + pairs.join('&').toStdString();
    }
    // Used only when the address names no port.
    const int defaultPort = url.scheme() == QLatin1String("https") ? 443 : 80;
    auto client =
        std::make_unique<httplib::Client>((url.scheme() + QStringLiteral("://") + url.host() +
                                           QLatin1Char(':') + QString::number(url.port(defaultPort)))
                                              .toStdString());
    // The limits apply to connecting, reading and writing separately, so a whole request can take
    // longer than one timeout.
    client->set_connection_timeout(timeout);
    client->set_read_timeout(timeout);
    client->set_write_timeout(timeout);
    return Target{std::move(client), target};
}

}  // namespace

ServiceClient::ServiceClient(QString baseUrl, std::chrono::seconds timeout)
    : baseUrl_(std::move(baseUrl)), timeout_(timeout)
{}

std::optional<QByteArray> ServiceClient::get(const QString& path, const Query& query) const
{
    try {
        auto target = targetOf(baseUrl_, path, query, timeout_);
        if (!target)
            return std::nullopt;
        httplib::Headers headers{{"User-Agent", kUserAgent}};
        if (!token_.isEmpty())
            headers.emplace("Authorization", "Bearer " + token_.toStdString());
        const auto reply = target->client->Get(target->path, headers);
        // A reply that evaluates to false means no HTTP answer arrived at all. Redirects are not
        // followed by default in httplib, so a 302 counts as a failure here, as does a 204.
        if (!reply || reply->status != 200)
            return std::nullopt;
        return QByteArray::fromStdString(reply->body);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString ServiceClient::text(const QString& path, const Query& query) const
{
    const auto body = get(path, query);
    // Callers cannot tell a failure from a service that really answers "0". An empty 200 answer
    // gives an empty string.
    return body ? QString::fromUtf8(*body).trimmed() : QStringLiteral("0");
}

QString ServiceClient::postFile(const QString& path, const QString& part, const QString& fileName,
                                const QByteArray& content) const
{
    // The address is tested before anything is sent, so a bad setting is reported as such and not
    // as a failed connection.
    auto target = targetOf(baseUrl_, path, {}, timeout_);
    if (!target)
        throw std::runtime_error("the web service address is not an http(s) address: " +
                                 baseUrl_.toStdString());
    httplib::Headers headers{{"User-Agent", kUserAgent}};
    if (!token_.isEmpty())
        headers.emplace("Authorization", "Bearer " + token_.toStdString());
    const httplib::MultipartFormDataItems items{
        {part.toStdString(), content.toStdString(), fileName.toStdString(), "application/octet-stream"}};
    // The content goes as one part with its file name and a binary content type; httplib builds
    // the multipart body and its boundary.
    const auto reply = target->client->Post(target->path, headers, items);
    // Without an answer there is no status to read, so this test must come first and reports the
    // transport error. For other statuses than 200 the body is added to the message, since it may
    // hold the service's explanation.
    if (!reply)
        throw std::runtime_error(httplib::to_string(reply.error()));
    if (reply->status != 200)
        throw std::runtime_error("HTTP " + std::to_string(reply->status) + " " + reply->body);
    return QString::fromUtf8(QByteArray::fromStdString(reply->body)).trimmed();
}

}  // namespace orvane
