#pragma once

#include "core/script/HostRegistry.h"

#include <QVariant>

#include <vector>

namespace orvane::reports {

class ReportFunctions;

// Report values as script values and back: dates become date-time values
// (days from 1899-12-30), a null variant the script's null.
script::Value toScriptValue(const QVariant& value);
QVariant fromScriptValue(const script::Value& value);

// The 42 report functions as host functions of the script language, for
// template code and for programs run beside reports. `functions` must
// outlive the interpreters they are registered with.
std::vector<script::HostFunction> reportHostFunctions(const ReportFunctions& functions);

}  // namespace orvane::reports
