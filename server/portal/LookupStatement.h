#pragma once

#include <QString>

#include <optional>

namespace orvane::portal {

// The one statement the data-centre lookup answers:
//   select host,port,net_user,net_password from hospital_host h where h.hospcode=<literal>
// Keywords in any letter case, any blanks between words and around "," and
// "=", an optional "as" before the alias and one ";" at the end. The literal
// is a single- or double-quoted MySQL string with backslash escapes or
// doubled quotes. Returns the hospital code the literal spells; anything else
// (another statement, anything after the literal) gives nothing. The text is
// only recognised, never executed.
std::optional<QString> hospitalCodeOfLookup(const QString& statement);

}  // namespace orvane::portal
