#pragma once

#include "core/script/BuiltinRoutine.h"

#include <optional>
#include <span>

namespace orvane::script {

// The run-time library every program sees: the routine tables of the
// groups (strings, conversions, maths, dates, interaction) and the named
// constants (True, False, MaxInt, rfReplaceAll, rfIgnoreCase,
// loCaseInsensitive, loPartialKey and the exception classes). Keys are
// lower case. Holds no state.
namespace RuntimeLibrary {

const BuiltinRoutine* find(const QString& key);
std::optional<Value> constant(const QString& key);

}  // namespace RuntimeLibrary

// The routine tables, one row per routine.
std::span<const BuiltinRoutine> stringRoutines();
std::span<const BuiltinRoutine> conversionRoutines();
std::span<const BuiltinRoutine> mathRoutines();
std::span<const BuiltinRoutine> dateRoutines();
std::span<const BuiltinRoutine> interactionRoutines();

}  // namespace orvane::script
