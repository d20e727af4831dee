#pragma once

namespace orvane {

class WindowRegistry;

// The drug catalogue, the clearing-office exports and the register checks.
void registerExportWindows(WindowRegistry& registry);

}  // namespace orvane
