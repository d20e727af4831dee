#pragma once

#include "core/script/Token.h"
#include "core/script/Value.h"

#include <optional>

namespace orvane::script {

// The operators of the language on values, with the conversions of Delphi's
// variants: integers stay integers under + - * div mod, / always gives a
// floating value, a string meets a number as a number, date-time plus or
// minus a number stays a date-time, and Null in arithmetic gives Null.
// `and`, `or`, `xor` and `not` are logical on booleans and bitwise on
// integers. Faults throw ScriptError without a position.
namespace Operators {

Value binary(TokenKind op, const Value& left, const Value& right);
Value unary(TokenKind op, const Value& operand);
bool equals(const Value& left, const Value& right);
// <0, 0, >0; nullopt when the values have no order (Null, objects).
std::optional<int> compare(const Value& left, const Value& right);

}  // namespace Operators

}  // namespace orvane::script
