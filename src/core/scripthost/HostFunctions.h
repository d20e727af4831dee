#pragma once

#include "core/script/HostRegistry.h"

#include <vector>

namespace orvane {

class DataSource;
class UiServices;
class StoredPasswordCipher;
class TraceSink;
struct ScriptHostState;

// Everything the host functions reach: borrowed, outliving the table.
// `cipher` may be null (no key phrase known): encrypt_password then fails.
// `trace` (the trace window, may be null) gets the failures that programs
// are not told of.
struct HostContext {
    DataSource& source;
    UiServices& ui;
    ScriptHostState& state;
    const StoredPasswordCipher* cipher = nullptr;
    TraceSink* trace = nullptr;
};

// The host functions programs call by name (letter case ignored), one row
// each, including the names accepted for compatibility that do nothing.
std::vector<script::HostFunction> hostFunctions(HostContext& context);

}  // namespace orvane
