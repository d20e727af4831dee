#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <nlohmann/json.hpp>

#include <string>

namespace orvane::dw {

// The wire shared by DwSource and orvane-dw (docs/formats/dw-wire.md). A
// client names its version at sign-in; the server answers each session in
// the version it named, from kOldestWireVersion on.
inline constexpr int kWireVersion = 4;
inline constexpr int kOldestWireVersion = 1;
inline constexpr char kMethodPath[] = "/datasnap/rest/TServerMethods1/";
inline constexpr char kSessionPath[] = "/datasnap/session";
inline constexpr char kSessionHeader[] = "X-Orvane-Session";
inline constexpr char kJsonType[] = "application/json; charset=utf-8";
// A record set as version 1 sends it; version 2 sends its stored rows,
// version 3 a row stream of them.
inline constexpr char kPacketType[] = "application/vnd.orvane.record-packet";
inline constexpr char kStoredRowsType[] = "application/vnd.orvane.stored-rows";
inline constexpr char kRowStreamType[] = "application/vnd.orvane.row-stream";
// Several statements' results together (DW_GetDataSets, from version 4): a
// sequence of whole row streams.
inline constexpr char kResultSetsType[] = "application/vnd.orvane.result-sets";

// Error kinds of the error reply {"error":{"kind","message","code","sqlstate"}}.
namespace kind {
inline constexpr char kDatabase[] = "database";
inline constexpr char kServer[] = "server-error";  // a fault of the server that is not the database's
inline constexpr char kBadRequest[] = "bad-request";
inline constexpr char kLogin[] = "login-refused";
inline constexpr char kThrottled[] = "throttled";
inline constexpr char kSession[] = "session-expired";
inline constexpr char kBusy[] = "too-many-sessions";
inline constexpr char kTooManyConnections[] = "too-many-connections";
inline constexpr char kLimit[] = "limit";
inline constexpr char kNotSupported[] = "not-supported";
inline constexpr char kUnknownMethod[] = "unknown-method";
}  // namespace kind

// A bound value as JSON: null, true/false, a number, a text, or an object
// {"date":"yyyy-MM-dd"}, {"datetime":"yyyy-MM-dd hh:mm:ss[.zzz]"},
// {"time":"hh:mm:ss[.zzz]"}, {"base64":"..."} for binary values.
nlohmann::json valueToJson(const QVariant& value);
// The inverse; throws std::invalid_argument on a form it does not know.
QVariant valueFromJson(const nlohmann::json& value);

nlohmann::json paramsToJson(const QVariantList& params);
QVariantList paramsFromJson(const nlohmann::json& params);  // absent/null -> none

std::string toBase64(const QByteArray& bytes);
QByteArray fromBase64(const std::string& text);  // throws std::invalid_argument

// JSON text <-> Qt text (the wire is UTF-8).
inline QString qtext(const std::string& text)
{
    return QString::fromStdString(text);
}
inline std::string utf8(const QString& text)
{
    return text.toStdString();
}

// The error reply body.
std::string errorBody(const std::string& kind, const QString& message, int code = 0,
                      const QString& sqlState = {});

}  // namespace orvane::dw
