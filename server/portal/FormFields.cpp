/*
 * Splits a form body at "&" into pairs, percent-decodes name and value, and reads the value bytes
 * as TIS-620 text.
 */
#include "FormFields.h"

#include "core/util/Tis620Codec.h"

#include <QByteArray>

namespace orvane::portal {

namespace {

QByteArray percentDecoded(std::string_view text)
{
    QByteArray bytes(text.data(), qsizetype(text.size()));
    // Plus signs turn into blanks before the percent codes are decoded, so an encoded plus
    // survives: "a+b%2Bc" gives "a b+c".
    bytes.replace('+', ' ');
    return QByteArray::fromPercentEncoding(bytes);
}

}  // namespace

std::optional<std::map<std::string, QString>> parseTis620Form(const std::string& body)
{
    std::map<std::string, QString> fields;
    std::string_view rest(body);
    while (!rest.empty()) {
        const auto end = rest.find('&');
        const std::string_view pair = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (pair.empty())
            continue;
        const auto eq = pair.find('=');
        const std::string name = percentDecoded(pair.substr(0, eq)).toStdString();
        const QByteArray value =
            eq == std::string_view::npos ? QByteArray() : percentDecoded(pair.substr(eq + 1));
        // emplace leaves an existing entry alone and reports false, which is how a repeated name
        // is noticed.
        if (!fields.emplace(name, tis620::decode(value)).second)
            return std::nullopt;
    }
    return fields;
}

}  // namespace orvane::portal
