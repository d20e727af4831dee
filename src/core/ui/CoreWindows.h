#pragma once

namespace orvane {

class WindowRegistry;

// Registers the core's own windows that commands and the login window open
// by class name: PasswordFixForm, HOSoSConnectionSettingForm,
// ScriptCenterForm, SQLQueryForm.
void registerCoreWindows(WindowRegistry& registry);

}  // namespace orvane
