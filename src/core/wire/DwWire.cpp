/*
 * Translates bound statement values between QVariant and JSON, and builds the body of error
 * replies. Types that JSON lacks travel as an object with a single key naming the kind, and the
 * reader accepts only the kinds it knows. The list functions apply the single-value functions in
 * order, so one unreadable value makes the whole list fail with std::invalid_argument.
 */
#include "core/wire/DwWire.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <stdexcept>

namespace orvane::dw {

using nlohmann::json;

namespace {

// A QVariant wrapped around an invalid date still reports itself valid. Returning an empty
// QVariant instead lets the isValid() test in valueFromJson see the failed parse.
template <typename T>
QVariant validOrNone(const T& value)
{
    return value.isValid() ? QVariant(value) : QVariant();
}

// Milliseconds may be left out.
QDateTime dateTimeOf(const QString& text)
{
    // The pattern with milliseconds does not match a text without them, hence the second attempt.
    // If both fail the result is invalid and the caller must check it.
    const QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    return at.isValid() ? at : QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QTime timeOf(const QString& text)
{
    const QTime time = QTime::fromString(text, QStringLiteral("hh:mm:ss.zzz"));
    return time.isValid() ? time : QTime::fromString(text, QStringLiteral("hh:mm:ss"));
}

}  // namespace

json valueToJson(const QVariant& value)
{
    // The type of a null is lost here: it comes back from valueFromJson as an untyped, empty
    // QVariant.
    if (!value.isValid() || value.isNull())
        return nullptr;
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool();
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Char:
        case QMetaType::SChar:
            return value.toLongLong();
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::UChar:
            // Unsigned types have their own branch because values above the signed 64-bit maximum
            // would turn negative in toLongLong().
            return value.toULongLong();
        case QMetaType::Double:
        case QMetaType::Float:
            return value.toDouble();
        case QMetaType::QDate:
            return json{{"date", utf8(value.toDate().toString(Qt::ISODate))}};
        case QMetaType::QDateTime:
            // No zone or offset is written, so only the clock reading travels; dateTimeOf reads it
            // back as local time.
            return json{
                {"datetime", utf8(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")))}};
        case QMetaType::QTime:
            return json{{"time", utf8(value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")))}};
        case QMetaType::QByteArray:
            return json{{"base64", toBase64(value.toByteArray())}};
        default:
            // Types without a case above travel as plain text and come back as QString, not as
            // their own type.
            return utf8(value.toString());
    }
}

QVariant valueFromJson(const json& value)
{
    switch (value.type()) {
        case json::value_t::null:
            return {};
        case json::value_t::boolean:
            return value.get<bool>();
        case json::value_t::number_integer:
            return qint64(value.get<std::int64_t>());
        case json::value_t::number_unsigned:
            // The JSON parser stores non-negative whole numbers as unsigned, so a qint64 5 that
            // went over the wire as text returns as quint64 5.
            return quint64(value.get<std::uint64_t>());
        case json::value_t::number_float:
            return value.get<double>();
        case json::value_t::string:
            return qtext(value.get<std::string>());
        case json::value_t::object:
            // An object with no key or several keys, an unknown key, or a value that is not a
            // string falls through to the throw at the end.
            if (value.size() == 1) {
                // Iterate the object itself: a structured binding on
                // items() would refer to a destroyed iteration proxy.
                const auto entry = value.begin();
                const std::string& key = entry.key();
                const json& inner = entry.value();
                if (inner.is_string()) {
                    const QString text = qtext(inner.get<std::string>());
                    // A form that does not read as its kind is refused: sent on as
                    // text, the database would take it for a zero date or cut it.
                    const auto checked = [&](QVariant parsed) {
                        // {"date":"2024-02-30"} ends here: the text fits the pattern, but the day
                        // does not exist.
                        if (!parsed.isValid())
                            throw std::invalid_argument("not a valid " + key + ": " + inner.dump());
                        return parsed;
                    };
                    if (key == "date")
                        return checked(validOrNone(QDate::fromString(text, QStringLiteral("yyyy-MM-dd"))));
                    if (key == "datetime")
                        return checked(validOrNone(dateTimeOf(text)));
                    if (key == "time")
                        return checked(validOrNone(timeOf(text)));
                    if (key == "base64")
                        return fromBase64(inner.get<std::string>());
                }
            }
            break;
        default:
            break;
    }
    throw std::invalid_argument("unknown parameter value form: " + value.dump());
}

json paramsToJson(const QVariantList& params)
{
    json out = json::array();
    for (const QVariant& value : params)
        out.push_back(valueToJson(value));
    return out;
}

QVariantList paramsFromJson(const json& params)
{
    QVariantList out;
    if (params.is_null())
        return out;
    if (!params.is_array())
        throw std::invalid_argument("params must be an array");
    // Order is kept, as the position in the array is all that identifies a value.
    for (const json& value : params)
        out.push_back(valueFromJson(value));
    return out;
}

std::string toBase64(const QByteArray& bytes)
{
    return bytes.toBase64().toStdString();
}

QByteArray fromBase64(const std::string& text)
{
    // By default Qt skips characters outside the alphabet and decodes the rest; the abort option
    // turns such input into an error.
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw std::invalid_argument("invalid base64 text");
    return *decoded;
}

std::string errorBody(const std::string& kind, const QString& message, int code, const QString& sqlState)
{
    json error{{"kind", kind}, {"message", utf8(message)}};
    // A code of 0 and an empty SQL state mean "none" and their keys are left out, so a reader must
    // treat both as optional: kind "limit" with message "x" gives
    // {"error":{"kind":"limit","message":"x"}}.
    if (code != 0)
        error["code"] = code;
    if (!sqlState.isEmpty())
        error["sqlstate"] = utf8(sqlState);
    return json{{"error", error}}.dump();
}

}  // namespace orvane::dw
