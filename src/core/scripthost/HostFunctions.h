#pragma once

#include "core/script/HostRegistry.h"

#include <vector>

namespace orvane {

class DataSource;
class UiServices;
class StoredPasswordCipher;
struct ScriptHostState;

// Everything the host functions reach: borrowed, outliving the table.
// `cipher` may be null (no key phrase known): encrypt_password then fails.
struct HostContext {
    DataSource& source;
    UiServices& ui;
    ScriptHostState& state;
    const StoredPasswordCipher* cipher = nullptr;
};

// The host functions programs call by name (letter case ignored), one row
// each, including the names accepted for compatibility that do nothing.
std::vector<script::HostFunction> hostFunctions(HostContext& context);

}  // namespace orvane
