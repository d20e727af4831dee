#pragma once

#include <QString>

#include <map>
#include <optional>
#include <string>

namespace orvane::portal {

// The fields of a URL-encoded form body whose values are TIS-620 bytes, as
// the client sends them (whatever content type it names). Returns nothing
// when a field occurs twice: such a form is ambiguous and is refused.
std::optional<std::map<std::string, QString>> parseTis620Form(const std::string& body);

}  // namespace orvane::portal
