#pragma once

#include "core/script/HostRegistry.h"

#include <QVariant>

#include <vector>

namespace orvane::reports {

class ReportFunctions;

// A script value as the report functions take it: numbers, texts and
// booleans as they are, date-times as QDateTime, anything else null.
QVariant fromScriptValue(const script::Value& value);

// The 42 report functions as host functions of the script language, for
// template code and for programs run beside reports. `functions` must
// outlive the interpreters they are registered with.
std::vector<script::HostFunction> reportHostFunctions(const ReportFunctions& functions);

}  // namespace orvane::reports
