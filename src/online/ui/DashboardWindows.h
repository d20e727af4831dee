#pragma once

namespace orvane {

class WindowRegistry;

// Registers the unit's dashboard as the main window's home panel
// (HomePanel::kName): made only when the data-centre session knows the
// unit's department, quietly absent otherwise.
void registerDashboardPanel(WindowRegistry& registry);

}  // namespace orvane
