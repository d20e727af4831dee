#pragma once

#include "core/data/FieldType.h"
#include "core/script/Value.h"

#include <QVariant>

namespace orvane::script {

// Record set values (QVariant, see RecordSet.h) as script values and back.
// Dates and date-times become date-time values; zero dates stay text.
Value fromVariant(const QVariant& value);
// The script value in the form a field of `type` takes; Empty and Null give
// a null variant. Throws ScriptError for objects and arrays.
QVariant toVariant(const Value& value, FieldType type);

}  // namespace orvane::script
