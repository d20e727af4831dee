#pragma once

namespace orvane {

class WindowRegistry;

// The structure upgrade ("UpgradeStructureForm") and the version window
// ("VersionUpdateForm").
void registerMaintenanceWindows(WindowRegistry& registry);

}  // namespace orvane
