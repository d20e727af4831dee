/*
 * Asks a web service for a hospital's connection data and returns it as a DataCentreAddress.
 * lookup() checks the base URL, posts the form built by formBody(), and gives a 200 answer to
 * parseReply(). An unusable URL, a failed request, another status or a reply that is not a JSON
 * array throws DataCentreLookupError. Nothing is kept between calls but the URL and the timeout.
 */
#include "online/DataCentreLookup.h"

#include "core/util/Tis620Codec.h"

#include <QUrl>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace orvane {

using nlohmann::json;

const char DataCentreLookup::kPath[] = "webapp_json/getdataset.php";
// The charset named here has to match the encoding used in formValue().
const char DataCentreLookup::kContentType[] = "text/html; charset=TIS-620";

namespace {

// A text in single quotes with the characters MySQL treats specially escaped.
QString quotedLiteral(const QString& text)
{
    // The text a'b becomes 'a\'b', outer quotes included. The backslash forms depend on the server
    // reading backslash as an escape, which is MySQL's default.
    QString out = QStringLiteral("'");
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '\\':
            case '\'':
            case '"':
                out += QLatin1Char('\\');
                out += c;
                break;
            case 0:
                out += QLatin1String("\\0");
                break;
            case '\n':
                out += QLatin1String("\\n");
                break;
            case '\r':
                out += QLatin1String("\\r");
                break;
            case 0x1a:
                out += QLatin1String("\\Z");
                break;
            default:
                out += c;
        }
    }
    return out + QLatin1Char('\'');
}

// Percent-encodes every byte but the unreserved ones of RFC 3986.
QByteArray formValue(const QString& text)
{
    // The text becomes TIS-620 bytes first, so a Thai letter is one escaped byte: ก is %A1.
    // Escaping "&" and "=" keeps the statement from being split into further form fields.
    return tis620::encode(text).toPercentEncoding();
}

// Lets a member be a string or a number: "3306" and 3306 both give 3306. Strings are taken out
// directly because dump() would keep their quotes.
QString memberText(const json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_null())
        return {};
    return QString::fromStdString(value.dump());
}

}  // namespace

DataCentreLookup::DataCentreLookup(QString baseUrl, std::chrono::seconds timeout)
    : baseUrl_(std::move(baseUrl)), timeout_(timeout)
{}

QString DataCentreLookup::lookupStatement(const QString& hospitalCode)
{
    return QStringLiteral("select host,port,net_user,net_password from hospital_host h where h.hospcode=") +
           quotedLiteral(hospitalCode);
}

QByteArray DataCentreLookup::formBody(const QString& hospitalCode)
{
    return "sql=" + formValue(lookupStatement(hospitalCode)) + "&login=" + formValue(QStringLiteral("true"));
}

DataCentreAddress DataCentreLookup::parseReply(const QByteArray& reply)
{
    // The final false turns off parse exceptions; bad JSON comes back as a discarded value instead
    // and is caught by the next check.
    const json document = json::parse(reply.constData(), reply.constData() + reply.size(), nullptr, false);
    if (document.is_discarded() || !document.is_array())
        throw DataCentreLookupError("The data-centre lookup reply is not a JSON array: " +
                                    reply.left(200).toStdString());
    DataCentreAddress address;
    // Members fill one address across all rows, so a later row overwrites an earlier one. An empty
    // array is no error and gives a default address.
    for (const json& row : document) {
        if (!row.is_object())
            continue;
        for (const auto& [name, value] : row.items()) {
            if (name == "host") {
                address.host = memberText(value);
            } else if (name == "port") {
                bool ok = false;
                const int port = memberText(value).trimmed().toInt(&ok);
                // Null, empty or non-numeric text gives port 0.
                address.port = ok ? port : 0;
            } else if (name == "net_user") {
                address.user = memberText(value);
            } else if (name == "net_password") {
                address.password = memberText(value);
            }
        }
    }
    return address;
}

DataCentreAddress DataCentreLookup::lookup(const QString& hospitalCode) const
{
    const QUrl base(baseUrl_);
    if (!base.isValid() || base.host().isEmpty())
        throw DataCentreLookupError("The address of the web service is not set or not valid: " +
                                    baseUrl_.toStdString());
    const bool tls = base.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    // A port written in the URL wins; otherwise the scheme decides.
    const int port = base.port(tls ? 443 : 80);
    httplib::Client http((tls ? "https://" : "http://") + base.host().toStdString() + ":" +
                         std::to_string(port));
    // The two limits apply separately, so a call can take longer than timeout_ in total.
    http.set_connection_timeout(timeout_);
    http.set_read_timeout(timeout_);
    if (tls)
        http.enable_server_certificate_verification(true);
    // Exactly one slash must join the base path and kPath: "/app" gives
    // "/app/webapp_json/getdataset.php", and an empty path gives "/webapp_json/getdataset.php".
    QString path = base.path(QUrl::FullyEncoded);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    const httplib::Headers headers{{"Accept", "text/html, */*"}};
    const QByteArray body = formBody(hospitalCode);
    auto result = http.Post((path + QLatin1String(kPath)).toStdString(), headers, body.constData(),
                            std::size_t(body.size()), kContentType);
    // An empty result means that no HTTP response came back, so there is no status to look at;
    // this check must precede the next.
    if (!result)
        throw DataCentreLookupError("The data-centre lookup at " + baseUrl_.toStdString() +
                                    " failed: " + httplib::to_string(result.error()));
    if (result->status != 200)
        throw DataCentreLookupError("The data-centre lookup at " + baseUrl_.toStdString() +
                                    " answered HTTP " + std::to_string(result->status));
    return parseReply(QByteArray::fromStdString(result->body));
}

}  // namespace orvane
